/* Tells whether this Linux kernel takes 32-bit system calls (int $0x80) from a 64-bit
 * process. Wine's WoW64 mode needs them to give 32-bit code its thread selector; kernels
 * with IA-32 emulation off fault instead. Prints "yes" or "no"; exits 0 either way. */
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

int main(void) {
  pid_t child = fork();
  if (child == 0) {
    long result;
    /* 20 is getpid in the 32-bit table. */
    __asm__ volatile("int $0x80" : "=a"(result) : "a"(20L) : "memory");
    _exit(result == (long)getpid() ? 0 : 1);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return 2;
  puts(WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "yes" : "no");
  return 0;
}
