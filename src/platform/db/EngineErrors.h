#pragma once

#include "ErrorPrograma.h"

namespace db {

// Engine error numbers the program relies on.
enum EngineError : long {
    kOverflow = 6,
    kPermissionDenied = 70,
    kTypeMismatch = 13,
    kInvalidNull = 94,
    kDuplicateKey = 3022,
    kFileNotFound = 3024,
    kReadOnly = 3027,
    kWrongPassword = 3031,
    kIoError = 3043,
    kInvalidPath = 3044,
    kCorrupt = 3049,
    kTooFewParameters = 3061,
    kSyntaxError = 3075,
    kTableNotFound = 3078,
    kFieldTooSmall = 3163,
    kRecordLocked = 3218,
    kItemNotFound = 3265,
    kRequired = 3314,
    kUnrecognizedFormat = 3343,
    kConversion = 3421,
    kGeneric = 3001,
};

// Spanish description of an engine error number; `detail` fills the name the message speaks of.
QString engineErrorText(long numero, const QString& detail = {});

// True for the ten numbers the generic table access treats as a lock held by another user.
bool isLockConflict(long numero);

ErrorPrograma engineError(long numero, const QString& detail = {}, const QString& source = QStringLiteral("DAO"));

} // namespace db
