#pragma once

struct BuildProfile;

// The profile of the newest program, lumivane.
const BuildProfile& newestProfile();
