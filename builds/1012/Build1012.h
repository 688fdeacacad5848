#pragma once

// lumivane-build-1012's main-window parts: those of build 1018 over this build's profile and
// stream files (layouts with a bare version number, projects with no header, and the window
// records without the fields its windows lack).
namespace Build1012 {
// Makes this build current. Called by main (and the tests of this program) before any main
// window.
void install();
}
