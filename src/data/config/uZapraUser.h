#pragma once

#include <QString>

class IZapraUser
{
public:
    virtual ~IZapraUser() = default;
    /// The user number (F_NR): high part of every support key.
    virtual int GetProgramNumber() const = 0;
};

/// The current user, found in FIRDAT by the login name ignoring case. Not
/// exactly one row ends the program with exit code 2, an error with 3.
class TZapraUser final : public IZapraUser
{
public:
    TZapraUser();
    int GetProgramNumber() const override { return fSerialNumber.toInt(); }

private:
    QString fSerialNumber;
};

/// The login name of the user running the program.
QString GetWindowsUserName();
