// Run by ctest once every test that may use the shared computer's accounts is done.
#include "Accounts.h"

int main()
{
    return removeAccounts() ? 0 : 1;
}
