#pragma once
// Bad outside data (a scene, template, settings file, resource): the message names the file,
// the object path and the field.
#include <stdexcept>
#include <string>

namespace eng {

class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace eng
