#pragma once
// A bad argument of a game operation (a music or effect name that no clip answers): the message and the
// name of the parameter.
#include <stdexcept>
#include <string>

class ArgumentError : public std::invalid_argument {
public:
    ArgumentError(const std::string& message, std::string paramName)
        : std::invalid_argument(message + " (Parameter '" + paramName + "')"),
          Message(message),
          ParamName(std::move(paramName)) {}
    std::string Message;
    std::string ParamName;
};
