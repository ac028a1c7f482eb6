/* A stand-in for a test program, for the test of scripts/wine-run: writes its second
   argument, if any, on its standard output and ends with the status its first names. */
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  if (argc > 2) {
    fputs(argv[2], stdout);
    fflush(stdout);
  }
  return argc > 1 ? atoi(argv[1]) : 0;
}
