/*
 * Looks up what a laid-out page holds by field name and lists the cut fields for the user. The
 * find functions share one linear search that returns the first match or nullptr; textsOf keeps
 * every match in vector order.
 */
#include "platform/report/Page.h"

namespace report {

namespace {

template <typename T> const T* findNamed(const std::vector<T>& items, QStringView name) {
    for (const T& item : items)
        if (item.name == name)
            return &item;
    return nullptr;
}

} // namespace

const TextRun* Page::findText(QStringView name) const {
    return findNamed(texts, name);
}

QString Page::text(QStringView name) const {
    const TextRun* run = findText(name);
    return run ? run->text : QString();
}

QStringList Page::textsOf(QStringView name) const {
    QStringList found;
    for (const TextRun& run : texts)
        if (run.name == name)
            found.append(run.text);
    return found;
}

const Shape* Page::findShape(QStringView name) const {
    return findNamed(shapes, name);
}

QStringList Document::cutFieldsDescribed() const {
    QStringList lines;
    for (const CutField& c : cutFields) {
        // Falls back to the field's name when it has no caption, e.g. page 2, name "razon", no
        // caption gives "Hoja 2: razon".
        const QString line = QStringLiteral("Hoja %1: %2").arg(c.page).arg(c.caption.isEmpty() ? c.name : c.caption);
        // A field cut twice on one page gives one line.
        if (!lines.contains(line))
            lines << line;
    }
    return lines;
}

const ImageRun* Page::findImage(QStringView name) const {
    return findNamed(images, name);
}

} // namespace report
