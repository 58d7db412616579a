/*
 * Hands the command line to ZapraV10Main and returns its result.
 */
#include "shell/ZapraV10Main.h"

int main(int argc, char *argv[])
{
    return ZapraV10Main(argc, argv);
}
