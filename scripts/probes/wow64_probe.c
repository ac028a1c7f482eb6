/* A 32-bit Windows program that only says that it ran: scripts/test.sh starts it under
 * Wine 10 to learn whether 32-bit programs run on this machine. */
#include <stdio.h>

int main(void) {
  puts(sizeof(void*) == 4 ? "32-bit program ran" : "not a 32-bit build");
  return sizeof(void*) == 4 ? 0 : 1;
}
