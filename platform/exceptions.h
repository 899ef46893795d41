// Exceptions of the program and its components. Each carries the message a
// user sees in the default error report.
#pragma once

#include <QString>
#include <exception>
#include <string>

// The base of the program's exceptions: handlers get the message as a QString, while what() gives
// it as UTF-8.
class Exception : public std::exception {
public:
    // message_ is declared before utf8_, so it is initialised first and utf8_ reads the moved-in
    // text. what() then returns a pointer that lives as long as the exception.
    explicit Exception(QString message) : message_(std::move(message)), utf8_(message_.toStdString()) {}
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    QString message_;
    std::string utf8_;
};

// Declares an exception class that inherits Base's constructors, so each one takes a QString
// message.
#define KDL_EXCEPTION(Name, Base)                                                                            \
    class Name : public Base {                                                                               \
    public:                                                                                                  \
        using Base::Base;                                                                                    \
    }

// All of these derive directly from Exception, so a handler for one does not catch the others.
KDL_EXCEPTION(EStreamError, Exception);
KDL_EXCEPTION(EInOutError, Exception);
KDL_EXCEPTION(EOutOfResources, Exception);
KDL_EXCEPTION(EPrinter, Exception);
KDL_EXCEPTION(EInvalidOperation, Exception);
KDL_EXCEPTION(ERegistryException, Exception);
KDL_EXCEPTION(ECompressionError, Exception);
KDL_EXCEPTION(EDecompressionError, Exception);
KDL_EXCEPTION(ELayoutError, Exception);
KDL_EXCEPTION(EListError, Exception);

// A file that cannot be opened: "Cannot open file %s".
class EFOpenError : public EStreamError {
public:
    // The file name is kept on its own besides the message, so handlers can use it without parsing
    // the text.
    explicit EFOpenError(const QString& fileName)
        : EStreamError(QStringLiteral("Cannot open file %1").arg(fileName)), fileName_(fileName) {}
    const QString& fileName() const { return fileName_; }

private:
    QString fileName_;
};
