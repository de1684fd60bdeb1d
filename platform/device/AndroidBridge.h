// A bridge to the Android platform's classes. On a desktop or in a browser there are no
// such classes: every lookup fails the way reading a field of an absent class does, with
// an AndroidJavaException.
#pragma once
#include <stdexcept>
#include <string>

namespace swell {

class AndroidJavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AndroidJavaClass {
public:
    explicit AndroidJavaClass(std::string className) : className_(std::move(className)) {}
    const std::string& className() const { return className_; }

    template <class T>
    T GetStatic(const std::string& field) const {
        throw AndroidJavaException("java.lang.ClassNotFoundException: " + className_ + " (field " + field + ")");
    }

private:
    std::string className_;
};

}  // namespace swell
