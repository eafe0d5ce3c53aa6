#pragma once

#include <cstdlib>
#include <string>

// A variable of the program's environment, empty when it is not set: the folders and the language
// are read from it as Qt reads them, where an empty value counts as none.
inline std::string EnvironmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}
