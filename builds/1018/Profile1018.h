#pragma once

struct BuildProfile;

// The profile of lumivane-build-1018.
const BuildProfile& profile1018();
