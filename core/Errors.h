#pragma once

#include <stdexcept>
#include <string>

// A failure that reaches the user: its what() is the message text, without the closing full stop.
class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A date that does not exist, or a text that is neither a colour name nor an integer.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// The system could not give the program something it cannot run without.
class EOutOfResources : public Exception {
public:
    using Exception::Exception;
};
