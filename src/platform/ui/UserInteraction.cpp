/*
 * Keeps the process-wide user-interaction service in one function-local unique_ptr that
 * interaction(), hasInteraction() and setInteraction() all read or replace, and provides the free
 * helpers on Buttons and Answer used by implementations and tests.
 */
#include "platform/ui/UserInteraction.h"

#include <QtGlobal>

namespace ui {

namespace {

std::unique_ptr<UserInteraction>& installed() {
    // Created on first use, so no static initialization order applies; at exit it deletes whatever
    // service is still installed.
    static std::unique_ptr<UserInteraction> service;
    return service;
}

} // namespace

UserInteraction::~UserInteraction() = default;

bool offers(Buttons buttons, Answer answer) {
    switch (buttons) {
    case Buttons::YesNo:
        return answer == Answer::Yes || answer == Answer::No;
    case Buttons::YesNoCancel:
        return answer == Answer::Yes || answer == Answer::No || answer == Answer::Cancel;
    case Buttons::OkCancel:
        return answer == Answer::Ok || answer == Answer::Cancel;
    }
    return false;
}

Answer dismissAnswer(Buttons buttons) {
    // YesNo has no Cancel, so closing it means No; YesNoCancel and OkCancel both offer Cancel.
    return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
}

QString toString(Answer answer) {
    switch (answer) {
    case Answer::Yes:
        return QStringLiteral("Yes");
    case Answer::No:
        return QStringLiteral("No");
    case Answer::Cancel:
        return QStringLiteral("Cancel");
    case Answer::Ok:
        return QStringLiteral("Ok");
    }
    return {};
}

QString toString(Buttons buttons) {
    switch (buttons) {
    case Buttons::YesNo:
        return QStringLiteral("YesNo");
    case Buttons::YesNoCancel:
        return QStringLiteral("YesNoCancel");
    case Buttons::OkCancel:
        return QStringLiteral("OkCancel");
    }
    return {};
}

UserInteraction& interaction() {
    auto& service = installed();
    if (!service)
        qFatal("ui::interaction(): no user-interaction service installed");
    return *service;
}

bool hasInteraction() {
    return installed() != nullptr;
}

std::unique_ptr<UserInteraction> setInteraction(std::unique_ptr<UserInteraction> service) {
    // Installing null uninstalls and hands back the old service.
    auto previous = std::move(installed());
    installed() = std::move(service);
    return previous;
}

} // namespace ui
