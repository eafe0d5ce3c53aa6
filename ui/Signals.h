#pragma once

// SIGTERM (what a session sends at log-out), SIGHUP and SIGINT end the program as closing it
// does, without questions: the editor's unsaved text is kept beside its file (TfrmEdit::
// keepUnsavedText), the settings are saved when SaveOnExit is set, and the program then ends by
// the signal, so its parent sees why. A handler may do almost nothing, so it only hands the signal
// to the event loop, which does the rest on the window thread, modal windows open or not.
void endOnSignals();
