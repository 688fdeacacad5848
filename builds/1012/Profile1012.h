#pragma once

struct BuildProfile;

// The profile of lumivane-build-1012.
const BuildProfile& profile1012();
