// Tells assistive technology that something it reads of a window's controls may have
// changed: a control came or went, was shown or hidden, disabled, or got another caption.
// The controls call this after such a change; the window's accessibility face registers
// the handler that compares and raises the events, once a client has asked for it.
#pragma once

using AccessibleChangeHandler = void (*)(int windowIndex);

void SetAccessibleChangeHandler(AccessibleChangeHandler handler);

// Calls the handler, if one is registered, for the window of record `windowIndex`.
void AccessibleStateChanged(int windowIndex);
