// Tells assistive technology that something it reads of a window's controls may have
// changed: a control came or went, was shown or hidden, disabled, or got another caption.
// The controls call AccessibleStateChanged after such a change; it reaches whatever the
// window's record names as its sink, which the window's accessibility face sets once a
// client has asked for it (and clears before it lets go of the window).
#pragma once

class AccessibleChangeSink {
 public:
  // Compares what a client reads now with what it was last told, and raises the events.
  virtual void ReportChanges() = 0;

 protected:
  ~AccessibleChangeSink() = default;
};

// Calls the sink of the window of record `windowIndex`, if the record has one.
void AccessibleStateChanged(int windowIndex);
