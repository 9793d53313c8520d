#include "support/run_tests.h"

// The main of the test programs without Qt.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return runTests();
}
