#pragma once

#include <string>

// Failures of the framework. They are thrown by value and caught by
// reference.
class CException {
public:
    virtual ~CException() = default;
    // The failure's own message, if it has one.
    virtual bool GetErrorMessage(std::string& message) const;
};

// A failure that has already been reported to the user.
class CUserException : public CException {};

// An operation the form cannot do, such as a control it lacks.
class CNotSupportedException : public CException {
public:
    bool GetErrorMessage(std::string& message) const override;
};
