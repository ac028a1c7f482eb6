// What a skinned window keeps of the accessible object it handed to clients: the window
// holds one reference, and cuts the object off when its skin is undone. A client that
// still holds the object gets failures from then on.
#pragma once

class AccessibleConnection {
 public:
  // Cuts the object off from its window and drops the window's reference.
  virtual void Disconnect() = 0;

 protected:
  ~AccessibleConnection() = default;
};
