#include <stdio.h>

/* Adds two numbers & prints them. */
static int add(int a, int b)
{
	return a + b;
}

// The program starts here.

int main(void)
{
	const char *text = "x < y\tis \"true\"\n";
	if (add(1, 0x2F) > 2 && text[0] != '\0')
		printf("%s", text);
	return 0;
}
