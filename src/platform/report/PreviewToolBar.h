#pragma once

#include <QToolBar>

class QAction;
class QComboBox;
class QSpinBox;

namespace report {

class PreviewWidget;

// The viewer's standard tools, wired to a preview: print (through the print dialog), save as
// PDF (left to the owner, who chooses the file and reports failures), zoom out, zoom in, the
// zoom box, first, previous and next, last page, the page number box and the whole-page view.
// Owners rename, hide and add tools as their window needs.
class PreviewToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit PreviewToolBar(PreviewWidget& preview, QWidget* parent = nullptr);

    QAction* printAction() const { return print_; }
    QAction* savePdfAction() const { return savePdf_; }
    QAction* zoomOutAction() const { return zoomOut_; }
    QAction* zoomInAction() const { return zoomIn_; }
    QAction* zoomAction() const { return zoom_; }
    QAction* firstPageAction() const { return first_; }
    QAction* previousPageAction() const { return previous_; }
    QAction* nextPageAction() const { return next_; }
    QAction* lastPageAction() const { return last_; }
    QAction* pageAction() const { return page_; }
    QAction* wholePageAction() const { return wholePage_; }
    QComboBox* zoomBox() const { return zoomBox_; }
    QSpinBox* pageBox() const { return pageBox_; }

    // While locked, printing and saving stay disabled whatever the document allows.
    void setPrintingLocked(bool locked);
    bool printingLocked() const { return locked_; }

    // Texts of the zoom box for the two fitted views.
    static QString pageWidthText();
    static QString wholePageText();

private:
    void refresh();
    void applyZoomText();

    PreviewWidget& preview_;
    bool locked_ = false;
    QAction* print_;
    QAction* savePdf_;
    QAction* zoomOut_;
    QAction* zoomIn_;
    QAction* zoom_;
    QAction* first_;
    QAction* previous_;
    QAction* next_;
    QAction* last_;
    QAction* page_;
    QAction* wholePage_;
    QComboBox* zoomBox_;
    QSpinBox* pageBox_;
};

} // namespace report
