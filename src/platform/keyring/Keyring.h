#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

namespace keyring {

// The user's secrets store (the desktop's keyring). Every call fails soft: a store that is not
// there, locked or refusing answers "nothing stored" or false, never an error.
class Keyring {
public:
    virtual ~Keyring() = default;
    // The secret stored under the key; nothing when none is stored or the store cannot be reached.
    virtual std::optional<QString> read(const QString& key) = 0;
    // Whether the secret was stored.
    virtual bool write(const QString& key, const QString& secret) = 0;
    // Whether no secret is left under the key.
    virtual bool remove(const QString& key) = 0;
};

// In memory, for tests: `available` false behaves as a desktop without a keyring.
class MemoryKeyring : public Keyring {
public:
    std::optional<QString> read(const QString& key) override;
    bool write(const QString& key, const QString& secret) override;
    bool remove(const QString& key) override;

    bool available = true;
    QHash<QString, QString> secrets;
};

// The store the program uses: the desktop's keyring unless another was set.
Keyring& current();
// Sets the store (an empty one goes back to the desktop's) and returns the one it replaces.
std::unique_ptr<Keyring> setCurrent(std::unique_ptr<Keyring> store);

// Installs an in-memory store for the life of the object and puts the previous one back after.
class ScopedMemoryKeyring {
public:
    ScopedMemoryKeyring();
    ~ScopedMemoryKeyring();
    ScopedMemoryKeyring(const ScopedMemoryKeyring&) = delete;
    ScopedMemoryKeyring& operator=(const ScopedMemoryKeyring&) = delete;
    MemoryKeyring& store() { return *store_; }

private:
    MemoryKeyring* store_;
    std::unique_ptr<Keyring> previous_;
};

} // namespace keyring
