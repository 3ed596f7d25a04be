#pragma once

// Reading what a print preview shows, for the form tests that print through it.

#include "platform/report/PreviewWidget.h"
#include "platform/ui/testing/ModalDriver.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <stdexcept>

// What one preview showed: its caption, its page count and, for each field asked for, the field's
// texts on every page in order.
struct VistaPreviaLeida {
    QString titulo;
    int hojas = 0;
    QMap<QString, QStringList> campos;

    QStringList operator[](const QString& campo) const { return campos.value(campo); }

    // A ModalDriver step that reads the preview it is given into this record; a preview without
    // a document fails the step.
    std::function<void(QWidget*)> Leer(const QStringList& nombres) {
        return [this, nombres](QWidget* d) {
            titulo = d->windowTitle();
            const report::Document* doc = ui::ModalDriver::find<report::PreviewWidget>(d, "arvInforme")->document();
            if (!doc) throw std::runtime_error("the preview shows no document");
            hojas = static_cast<int>(doc->pages.size());
            campos.clear();
            for (const QString& n : nombres) {
                QStringList& textos = campos[n];
                for (const report::Page& p : doc->pages) textos += p.textsOf(n);
            }
        };
    }
};
