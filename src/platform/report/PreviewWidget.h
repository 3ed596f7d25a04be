#pragma once

#include "platform/report/Page.h"

#include <QWidget>

#include <functional>
#include <memory>

class QPrinter;
class QScrollArea;

namespace report {

// Shows one page of a document at a time, painted only when the screen needs it, with zoom and
// page navigation; prints and saves as PDF through the same renderer.
class PreviewWidget : public QWidget {
    Q_OBJECT
public:
    enum class ZoomMode { Fixed, FitWidth, FitPage };

    explicit PreviewWidget(QWidget* parent = nullptr);
    ~PreviewWidget() override;

    void setDocument(std::shared_ptr<const Document> document);
    const Document* document() const { return document_.get(); }
    int pageCount() const { return document_ ? document_->pageCount() : 0; }
    // 0-based; -1 without pages.
    int currentPage() const { return current_; }
    // 1.0 shows the paper at its real size.
    double zoom() const { return zoom_; }
    ZoomMode zoomMode() const { return mode_; }
    // There is something to print and the document allows it.
    bool canPrint() const;

    // Prints the printer's page range (all pages, a range or the current page).
    bool print(QPrinter& printer) const;
    // Asks for a printer with the print dialog, then prints. False when cancelled or failed.
    bool printWithDialog();
    // `choosePath` answers the file to write, or an empty string to cancel. Returns false only
    // when writing failed, with the message in `error`.
    bool savePdf(const std::function<QString()>& choosePath, QString* error = nullptr) const;

    static const QList<double>& zoomSteps();

public slots:
    void setCurrentPage(int page);
    void nextPage();
    void previousPage();
    void firstPage();
    void lastPage();
    void setZoom(double zoom);
    void setZoomMode(report::PreviewWidget::ZoomMode mode);
    void zoomIn();
    void zoomOut();

signals:
    void currentPageChanged(int page);
    void zoomChanged(double zoom);
    void documentChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class PageView;

    void applyZoom(double zoom);
    void refit();
    double fitZoom(ZoomMode mode) const;

    std::shared_ptr<const Document> document_;
    int current_ = -1;
    double zoom_ = 1.0;
    ZoomMode mode_ = ZoomMode::FitWidth;
    QScrollArea* scroll_;
    PageView* view_;
};

} // namespace report
