#pragma once

#include "ErrorPrograma.h"

#include <QString>

#include <functional>

namespace db {

class Connection;

// Whole-file operations on an encrypted database: a change of password that never leaves the
// file unreadable, a consistent copy of a file in use, and the check that a file is sound.

// Steps of a change of password, in order. The observer runs after each; whatever it throws stops
// the change there, as an interruption would.
enum class KeyChangeStep { Exported, Verified, Replaced };
using KeyChangeObserver = std::function<void(KeyChangeStep)>;

// Re-encrypts the file with `newPassword`. The data is exported into a new file beside it, which
// is checked and only then renamed over the original in one step, so the file always opens with
// one of the two passwords. Other programs cannot write to the file meanwhile. Connections of
// this process to the file should be closed first: they would go on seeing the old file.
void changeKey(const QString& path, const QString& oldPassword, const QString& newPassword,
               const KeyChangeObserver& observer = {});

// Name of the file changeKey works on beside `path`; a leftover from an interrupted run is
// deleted by the next one and never opened.
QString keyChangeWorkFile(const QString& path);

// Copies the database of `source` into `destination` (which must not exist) through the engine's
// online backup, encrypted with `password`, and checks the copy. The copy is taken in one step
// under a read lock, so it is the database at one moment even while other connections write:
// they wait for the copy, never the other way round. A failure leaves no file behind.
void backupDatabase(Connection& source, const QString& destination, const QString& password);

// Opens the file with the password and runs the engine's integrity check. Throws the open's error,
// or 3049 (damaged file) when the check finds a fault.
void checkDatabase(const QString& path, const QString& password);

// Replaces `target` by `source` in one step (rename over it), flushing the data first.
void replaceFile(const QString& source, const QString& target);

// Files that hold the user's data are the user's alone, whatever the process's umask: files 0600,
// folders 0700. Where the file system has no such modes nothing happens.
void makePrivate(const QString& path);
// Creates an empty private file (it must not exist), so that nothing ever reaches it readable by
// others. Throws the error of the failure, naming the file.
void createPrivateFile(const QString& path);

// Copies `source` into the new private file `destination` and flushes it to the disk; on a failure
// nothing is left behind and the error names the file that could not be read or written.
void copyPrivateFile(const QString& source, const QString& destination);

// The error for a file that could not be read or written: a permission failure names the file
// (or its folder, for a file that cannot be created) and says so; anything else is a disk error
// naming the file.
ErrorPrograma fileAccessError(const QString& path, const QString& source = QStringLiteral("DAO"));

// The engine's quick structural check of an open database; throws 3049 (damaged file) on a fault.
void quickCheck(Connection& connection);

} // namespace db
