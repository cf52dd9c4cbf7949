#pragma once

// Puts the engine's alerts on the window side's alert presenter (AppKitServices::alerts(),
// looked up at each alert, so that a replacement put in later is the one asked).
void InstallAlertPresenterBridge();
