#include <stdio.h>
#define MAX(a, b) ((a) > (b) ? (a) : (b))

/* A block comment
   over two lines */
static const char *names[] = {"one", "two\n", 0};

int main(int argc, char **argv) {
    // count the arguments
    for (int i = 0; i < argc; ++i) {
        printf("%s %d\n", argv[i], MAX(i, 3));
    }
    return argc > 1 ? 0x1F : 'x';
}
