/*
 * Hands the command line to the service and returns its result as the exit code.
 */
#include "app/service.h"

int main(int argc, char **argv)
{
    return tallyhost::runService(argc, argv);
}
