#include "Keyring.h"

#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

namespace keyring {

namespace {

const QString kService = QStringLiteral("Tesmora");
// A keyring that does not answer (a locked store waiting for a prompt nobody sees) must not hold
// the program: after this long it counts as absent.
constexpr int kWaitMs = 15000;

// Runs a job to its end. Never falls back to a plain file: without a keyring nothing is stored.
bool run(QKeychain::Job& job) {
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(kWaitMs, &loop, &QEventLoop::quit);
    job.start();
    if (!finished) loop.exec();
    return finished && job.error() == QKeychain::NoError;
}

class DesktopKeyring : public Keyring {
public:
    std::optional<QString> read(const QString& key) override {
        QKeychain::ReadPasswordJob job(kService);
        job.setKey(key);
        if (!run(job)) return std::nullopt;
        return job.textData();
    }
    bool write(const QString& key, const QString& secret) override {
        QKeychain::WritePasswordJob job(kService);
        job.setKey(key);
        job.setTextData(secret);
        return run(job);
    }
    bool remove(const QString& key) override {
        QKeychain::DeletePasswordJob job(kService);
        job.setKey(key);
        return run(job) || !read(key);
    }
};

std::unique_ptr<Keyring>& store() {
    static std::unique_ptr<Keyring> s;
    return s;
}

} // namespace

std::optional<QString> MemoryKeyring::read(const QString& key) {
    if (!available || !secrets.contains(key)) return std::nullopt;
    return secrets.value(key);
}

bool MemoryKeyring::write(const QString& key, const QString& secret) {
    if (!available) return false;
    secrets.insert(key, secret);
    return true;
}

bool MemoryKeyring::remove(const QString& key) {
    if (!available) return false;
    secrets.remove(key);
    return true;
}

Keyring& current() {
    if (!store()) store() = std::make_unique<DesktopKeyring>();
    return *store();
}

std::unique_ptr<Keyring> setCurrent(std::unique_ptr<Keyring> s) {
    std::unique_ptr<Keyring> previous = std::move(store());
    store() = std::move(s);
    return previous;
}

ScopedMemoryKeyring::ScopedMemoryKeyring() {
    auto own = std::make_unique<MemoryKeyring>();
    store_ = own.get();
    previous_ = setCurrent(std::move(own));
}

ScopedMemoryKeyring::~ScopedMemoryKeyring() { setCurrent(std::move(previous_)); }

} // namespace keyring
