/*
 * Formats and paginates a banded report. Runner walks the data, emits group footers and headers
 * where keys change, binds data fields, calls format handlers and lays each section out into
 * atoms; layoutSection collapses bands of hidden items, fits or grows text, pushes items down
 * below growing ones and splits a section at the boundaries of its sub-reports' pieces. Paginator
 * takes the atoms in order, opens each page with the report header and page header, places atoms
 * down to the top of the page footer, closes pages with the footer and finally fills in the page
 * count. Runner and Paginator share one RunState, which holds cancellation, page number, nesting
 * depth and captions; a sub-report runs in a nested Runner on the same state.
 */
#include "platform/report/ReportRunner.h"

#include "platform/report/FormatContext.h"
#include "platform/report/Report.h"
#include "platform/report/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <utility>

namespace report::detail {

namespace {

constexpr double kEps = 0.001;     // millimetres
constexpr double kMinPoints = 4.0; // smallest type a shrinking text gets
constexpr int kMaxDepth = 16;      // deeper nesting can only be a report inside itself

struct Interval {
    double from, to;
};

// Sorts by start, drops intervals of kEps or less and joins overlapping or touching ones, e.g.
// {5,8}, {0,2}, {1,3} becomes {0,3}, {5,8}.
std::vector<Interval> merged(std::vector<Interval> list) {
    std::sort(list.begin(), list.end(), [](const Interval& a, const Interval& b) { return a.from < b.from; });
    std::vector<Interval> out;
    for (const Interval& i : list) {
        if (i.to - i.from <= kEps)
            continue;
        if (!out.empty() && i.from <= out.back().to)
            out.back().to = std::max(out.back().to, i.to);
        else
            out.push_back(i);
    }
    return out;
}

// Parts of `from` not covered by `minus`; both sorted and merged.
std::vector<Interval> subtract(const std::vector<Interval>& from, const std::vector<Interval>& minus) {
    std::vector<Interval> out;
    // Each overlapping minus interval keeps the part of the piece before it and restarts the piece
    // after it, which needs minus sorted; e.g. {0,10} minus {2,4}, {6,7} gives {0,2}, {4,6},
    // {7,10}.
    for (Interval piece : from) {
        for (const Interval& m : minus) {
            if (m.to <= piece.from || m.from >= piece.to)
                continue;
            if (m.from > piece.from)
                out.push_back({piece.from, m.from});
            piece.from = std::max(piece.from, m.to);
            if (piece.from >= piece.to)
                break;
        }
        if (piece.to - piece.from > kEps)
            out.push_back(piece);
    }
    return out;
}

// Where a design position lands once the bands given up by hidden items are removed.
class Collapse {
public:
    explicit Collapse(std::vector<Interval> removed) : removed_(std::move(removed)) {}

    // Subtracts the removed length above y: whole intervals ending at or above y plus the part of
    // the one y falls in, so a point inside a removed band lands on its top; e.g. with {10,20}
    // removed, 25 maps to 15, 15 to 10 and 5 stays 5.
    double map(double y) const {
        double gone = 0;
        for (const Interval& r : removed_) {
            if (y >= r.to)
                gone += r.to - r.from;
            else {
                if (y > r.from)
                    gone += y - r.from;
                break;
            }
        }
        return y - gone;
    }

private:
    std::vector<Interval> removed_;
};

RectF rectF(double x, double y, double w, double h) {
    return RectF{float(x), float(y), float(w), float(h)};
}

// A visible item with its place in the laid-out section.
struct Laid {
    Item* item = nullptr;
    double x = 0, top = 0, w = 0, h = 0;
    double y1 = 0, y2 = 0; // lines: mapped ends
    // grow is how much taller than designed the item becomes; shift is how far growing items above
    // it push it down.
    double grow = 0, shift = 0;
    QFont font;
    bool measured = false; // the text was fitted, so painting need not cut it
    bool wrap = true;      // Fit: whether the fitted text is laid out on several lines
    bool cut = false;      // part of the text is not printed
    // The atoms a sub-report produced, in order.
    std::vector<Atom> sub;
};

// A sub-report's piece placed in its parent section.
struct SubPiece {
    double x, y;
    Atom atom;
};

// Offsets every primitive by dx, dy, appends it to `to` and leaves `from` empty.
template <typename T> void moveAll(std::vector<T>& to, std::vector<T>& from, double dx, double dy) {
    to.reserve(to.size() + from.size());
    for (T& p : from) {
        p.rect.x += float(dx);
        p.rect.y += float(dy);
        to.push_back(std::move(p));
    }
    from.clear();
}

void moveAtom(Atom& to, Atom& from, double dx, double dy) {
    moveAll(to.images, from.images, dx, dy);
    moveAll(to.shapes, from.shapes, dx, dy);
    moveAll(to.texts, from.texts, dx, dy);
}

// A line's rectangle may have a negative height when it runs upwards, so its top is the smaller
// end.
float topOf(const RectF& r) {
    return std::min(r.y, r.y + r.h);
}

// Emits the fill behind the text box, the text run inset by the padding, and then one rule per
// border edge drawn with the item's pen.
void emitText(Atom& canvas, const Item& item, const Laid& l, double top, double h) {
    if (item.fill().style() != Qt::NoBrush)
        canvas.shapes.push_back(
            Shape{Shape::Kind::Rect, rectF(l.x, top, l.w, h), QPen(Qt::NoPen), item.fill(), {}});

    TextRun run;
    const double pad = item.padding();
    run.rect = rectF(l.x + pad, top + pad, std::max(0.0, l.w - 2 * pad), std::max(0.0, h - 2 * pad));
    run.name = item.name();
    run.font = l.font;
    run.color = item.textColor().rgba();
    run.alignment = std::uint16_t(item.alignment().toInt());
    // A page-number format replaces the text; %1 and %2 are only flagged here, since Paginator
    // knows the page number when placing and the page count only at the end.
    if (!item.pageNumberFormat().isEmpty()) {
        run.text = item.pageNumberFormat();
        if (run.text.contains(QLatin1String("%1")))
            run.flags |= TextRun::PageNumber;
        if (run.text.contains(QLatin1String("%2")))
            run.flags |= TextRun::PageCount;
    } else {
        run.text = item.text();
    }
    // Wrap clips only when the text was not measured, since a measured box already grew to hold
    // it; Shrink wraps unclipped because the font was reduced to fit; Fit wraps only when fitText
    // chose several lines.
    switch (item.fit()) {
    case TextFit::Wrap:
        run.flags |= TextRun::Wrap;
        if (!l.measured)
            run.flags |= TextRun::Clip;
        break;
    case TextFit::Shrink:
        run.flags |= TextRun::Wrap;
        break;
    case TextFit::Clip:
        run.flags |= TextRun::Clip;
        break;
    case TextFit::Fit:
        run.flags |= TextRun::Clip;
        if (l.wrap)
            run.flags |= TextRun::Wrap;
        break;
    }
    if (l.cut)
        run.flags |= TextRun::Cut;
    // Empty text adds no run, but the fill above and the borders below are still drawn.
    if (!run.text.isEmpty())
        canvas.texts.push_back(std::move(run));

    const Qt::Edges edges = item.borders();
    const double right = l.x + l.w, bottom = top + h;
    auto rule = [&](double x1, double y1, double x2, double y2) {
        canvas.shapes.push_back(
            Shape{Shape::Kind::Line, rectF(x1, y1, x2 - x1, y2 - y1), item.pen(), {}, {}});
    };
    if (edges & Qt::TopEdge)
        rule(l.x, top, right, top);
    if (edges & Qt::RightEdge)
        rule(right, top, right, bottom);
    if (edges & Qt::BottomEdge)
        rule(l.x, bottom, right, bottom);
    if (edges & Qt::LeftEdge)
        rule(l.x, top, l.x, bottom);
}

// Nothing is emitted when there is neither usable vector art nor a raster image.
void emitImage(Atom& canvas, const Item& item, const Laid& l, double top, double h) {
    const QImage& image = item.image();
    const VectorArtPtr& art = item.vectorArt();
    const bool vector = art && !art->isNull();
    if (!vector && image.isNull())
        return;
    const QSizeF natural = vector ? art->frame.size() : QSizeF(image.size());
    double x = l.x, y = top, w = l.w, hh = h;
    // Vector art always keeps its aspect, a raster image only with KeepAspect, and both are
    // centred; e.g. 100 × 50 into a 40 × 40 box scales by min(0.4, 0.8) = 0.4 to 40 × 20, placed
    // 10 mm down.
    if ((vector || item.imageFit() == ImageFit::KeepAspect) && natural.width() > 0 && natural.height() > 0 &&
        w > 0 && hh > 0) {
        const double scale = std::min(w / natural.width(), hh / natural.height());
        const double fw = natural.width() * scale, fh = natural.height() * scale;
        x += (w - fw) / 2;
        y += (hh - fh) / 2;
        w = fw;
        hh = fh;
    }
    // A run carries either the art or the image, never both.
    canvas.images.push_back(ImageRun{rectF(x, y, w, hh), vector ? QImage() : image, item.name(), vector ? art : nullptr});
}

void fitText(Laid& l, const QString& text, double width, double height) {
    // A font without a point size is treated as 9 pt; the floor is the smaller of the designed
    // size and kLegiblePoints, so fitting never enlarges the text.
    const double designed = l.font.pointSizeF() > 0 ? l.font.pointSizeF() : 9.0;
    const double smallest = std::min(designed, kLegiblePoints);
    auto fits = [&](bool wrap) {
        const QSizeF need = measureText(l.font, text, width, wrap);
        return need.width() <= width + kEps && need.height() <= height + kEps;
    };
    // From the designed size down to the legible minimum: first on one line, then wrapped.
    auto shrink = [&](bool wrap) {
        l.wrap = wrap;
        // Steps down 0.5 pt at a time, the last step clamped to the floor, and reports whether any
        // size fitted.
        for (double size = designed;; size = std::max(smallest, size - 0.5)) {
            l.font.setPointSizeF(size);
            if (fits(wrap))
                return true;
            if (size <= smallest)
                return false;
        }
    };
    // Every size is tried on one line before any size is tried wrapped; when both fail the font
    // stays at the floor.
    if (shrink(false) || shrink(true))
        return;
    // Cut: wrapped when the box holds two lines, on one line otherwise.
    l.wrap = measureText(l.font, QStringLiteral("X\nX"), width, true).height() <= height + kEps;
    // The text is marked cut so run() can list it.
    l.cut = true;
}

} // namespace

Runner::Runner(Report& report, RunState& state) : report_(report), state_(state) {}

// A request on the report is latched into the shared state, so a cancel inside a sub-report also
// stops every Runner above it.
bool Runner::cancelled() {
    if (report_.cancelRequested())
        state_.cancelled = true;
    return state_.cancelled;
}

void Runner::start() {
    // Clearing first means an earlier cancel does not stop this run, while one issued by the start
    // handler does.
    report_.clearCancel();
    if (const auto& handler = report_.startHandler())
        handler(report_);
}

void Runner::runBody(const AtomSink& sink) {
    // Only the top-level report header is marked, so a sub-report's header never takes the
    // first-page place above the page header.
    const bool top = state_.depth == 0;
    // Sends each atom of the section to the sink and answers false once the run is cancelled,
    // which ends the walk.
    auto put = [&](Section& section, const RowView& row, bool reportHeader = false) {
        for (Atom& atom : formatSection(section, row)) {
            atom.reportHeader = reportHeader && top;
            sink(std::move(atom));
            if (cancelled())
                return false;
        }
        return !cancelled();
    };

    const RowView none;
    if (!put(report_.reportHeader(), none, true))
        return;

    // Keep the source alive for the whole walk even if a handler replaces it.
    const std::shared_ptr<const RowSource> source = report_.rowSource();
    const auto& fetch = report_.fetchHandler();
    int index = -1;
    bool once = false;
    // Three ways to walk: row indices 0 to rowCount − 1 of a source, fetch() until it answers
    // false, or exactly one pass with no data; without a source index stays -1 and rows are empty
    // views.
    auto next = [&]() -> bool {
        if (source)
            return ++index < source->rowCount();
        if (fetch)
            return fetch();
        if (once)
            return false;
        once = true;
        return true;
    };
    auto rowAt = [&](int i) { return source ? RowView(source.get(), i) : RowView(); };

    const auto& groups = report_.groups();
    const std::size_t levels = groups.size();
    std::vector<QString> keys(levels), previous(levels);
    bool first = true;
    int previousIndex = -1;
    while (next()) {
        if (cancelled())
            return;
        const RowView row = rowAt(index);
        for (std::size_t g = 0; g < levels; ++g)
            keys[g] = groups[g]->keyFor(row);
        // changed is the first level whose key differs, and every deeper level changes with it;
        // e.g. keys (ES, Madrid) then (ES, Bilbao) give 1, and equal keys give levels, so no
        // footer or header is printed.
        std::size_t changed = 0;
        if (!first) {
            changed = levels;
            for (std::size_t g = 0; g < levels; ++g)
                if (keys[g] != previous[g]) {
                    changed = g;
                    break;
                }
            // Footers are formatted with the previous row, so their fields show the group they
            // close, innermost level first.
            const RowView last = rowAt(previousIndex);
            for (std::size_t g = levels; g-- > changed;)
                if (!put(groups[g]->footer(), last))
                    return;
        }
        for (std::size_t g = changed; g < levels; ++g)
            if (!put(groups[g]->header(), row))
                return;
        if (!put(report_.detail(), row))
            return;
        // The swap reuses the old key vector as scratch for the next row.
        previous.swap(keys);
        previousIndex = index;
        first = false;
    }
    if (cancelled())
        return;
    // Closing footers run only when at least one row was laid out.
    if (!first) {
        const RowView last = rowAt(previousIndex);
        for (std::size_t g = levels; g-- > 0;)
            if (!put(groups[g]->footer(), last))
                return;
    }
    // The report footer follows even when there were no rows.
    put(report_.reportFooter(), none);
}

// Sets each bound item's text from the current row before the format handler runs, so the handler
// sees and may replace it; empty rows and reports without a source bind nothing.
void Runner::bindFields(Section& section, const RowView& row) {
    if (!row.isValid())
        return;
    const RowSource* source = report_.rowSource().get();
    if (!source)
        return;
    // Column lookups are cached per item and the cache is dropped when the report's source
    // changes; a field the data lacks throws std::invalid_argument on its first lookup.
    if (source != boundSource_) {
        columns_.clear();
        boundSource_ = source;
    }
    for (const auto& owned : section.items()) {
        Item& item = *owned;
        if (item.dataField().isEmpty())
            continue;
        int column;
        const auto found = columns_.constFind(&item);
        if (found != columns_.constEnd()) {
            column = *found;
        } else {
            column = source->columnOf(item.dataField());
            if (column < 0)
                throw std::invalid_argument("report: field '" + item.name().toStdString() +
                                            "' is bound to '" + item.dataField().toStdString() +
                                            "', which the data does not have");
            columns_.insert(&item, column);
        }
        item.setText(source->text(row.index(), column));
    }
}

// The order is binding, the format handler, the visibility check, layout and then page-break
// flags; the handler can hide the section or cancel before anything is laid out.
std::vector<Atom> Runner::formatSection(Section& section, const RowView& row) {
    if (cancelled())
        return {};
    bindFields(section, row);
    if (const auto& handler = section.formatHandler()) {
        FormatContext context(report_, section, row, state_);
        handler(context);
    }
    // A section nobody designed (no height, no items) takes no place and opens no page.
    if (cancelled() || !section.isVisible() || (section.height() <= 0 && section.items().empty()))
        return {};
    std::vector<Atom> atoms = layoutSection(section);
    if (atoms.empty() || cancelled())
        return {};
    // A break before goes on the first atom and a break after on the last, so a split section
    // still breaks only at its ends.
    const NewPage np = section.newPage();
    atoms.front().breakBefore |= np == NewPage::Before || np == NewPage::BeforeAndAfter;
    atoms.back().breakAfter |= np == NewPage::After || np == NewPage::BeforeAndAfter;
    return atoms;
}

// Deeper nesting than kMaxDepth throws std::logic_error; the Depth guard restores the depth also
// when the sub-report throws.
std::vector<Atom> Runner::runSubReport(Item& item) {
    if (state_.depth >= kMaxDepth)
        throw std::logic_error("report: sub-report '" + item.name().toStdString() + "' is nested too deep");
    struct Depth {
        int& d;
        explicit Depth(int& depth) : d(depth) { ++d; }
        ~Depth() { --d; }
    } depth(state_.depth);

    // Keep the sub-report alive even if a handler replaces it in the control.
    const std::shared_ptr<Report> sub = item.subReport();
    // The nested Runner shares this run's state, so depth, captions, page number and cancellation
    // are common to parent and sub-report.
    Runner runner(*sub, state_);
    std::vector<Atom> atoms;
    // Only when the sub-report has an error handler is the exception caught; the atoms gathered
    // before it are then returned.
    try {
        runner.start();
        if (!runner.cancelled())
            runner.runBody([&](Atom&& atom) { atoms.push_back(std::move(atom)); });
    } catch (const std::exception& error) {
        // A sub-report that handles its own errors ends where it failed; the parent goes on.
        const auto& handler = sub->errorHandler();
        if (!handler)
            throw;
        handler(error);
    }
    return atoms;
}

// First pass: hidden items that may shrink give up their vertical band, visible items keep theirs,
// and sub-reports are run here so their content height is known.
std::vector<Atom> Runner::layoutSection(Section& section) {
    std::vector<Laid> laid;
    laid.reserve(section.items().size());
    std::vector<Interval> removable, kept;

    for (const auto& owned : section.items()) {
        Item& item = *owned;
        const QRectF r = item.rect().normalized();
        if (!item.isVisible()) {
            if (item.canShrink())
                removable.push_back({r.top(), r.bottom()});
            continue;
        }
        Laid l;
        l.item = &item;
        l.x = r.x();
        l.top = r.top();
        l.w = r.width();
        l.h = r.height();
        if (item.kind() == ItemKind::SubReport) {
            if (item.subReport()) {
                l.sub = runSubReport(item);
                if (cancelled())
                    return {};
            }
            double content = 0;
            for (const Atom& a : l.sub)
                content += a.height;
            // A shrinking sub-report gives up the part below its content, e.g. a 40 mm box with 25
            // mm of content frees 25 to 40 mm; otherwise a growing one grows by the excess.
            if (item.canShrink() && content < l.h) {
                removable.push_back({r.top() + content, r.bottom()});
                kept.push_back({r.top(), r.top() + content});
                l.h = content;
            } else {
                kept.push_back({r.top(), r.bottom()});
                if (item.canGrow())
                    l.grow = std::max(0.0, content - l.h);
            }
        } else {
            kept.push_back({r.top(), r.bottom()});
        }
        laid.push_back(std::move(l));
    }

    // A band is removed only where no visible item lies, e.g. a hidden item at 10–20 mm beside a
    // visible one at 15–30 mm frees just 10–15 mm; the section height is collapsed the same way.
    const Collapse collapse(subtract(merged(std::move(removable)), merged(std::move(kept))));
    const double designedHeight = collapse.map(section.height());

    bool grows = false;
    for (Laid& l : laid) {
        Item& item = *l.item;
        // A line's two ends are mapped separately so its direction is kept.
        if (item.kind() == ItemKind::Line) {
            const QRectF raw = item.rect();
            l.y1 = collapse.map(raw.top());
            l.y2 = collapse.map(raw.bottom());
            l.top = std::min(l.y1, l.y2);
            l.h = std::abs(l.y2 - l.y1);
            continue;
        }
        l.top = collapse.map(l.top);
        if (item.isText()) {
            l.font = item.font();
            const QString& text = item.text();
            // Page-number texts are not measured, since their final text is unknown here.
            if (item.pageNumberFormat().isEmpty() && !text.isEmpty()) {
                const double pad = item.padding();
                const double width = std::max(0.0, l.w - 2 * pad), height = std::max(0.0, l.h - 2 * pad);
                // Shrink lays the text out wrapped and steps down 0.5 pt until it fits or reaches
                // kMinPoints, where it stops even if the text still does not fit.
                if (item.fit() == TextFit::Shrink) {
                    double size = l.font.pointSizeF() > 0 ? l.font.pointSizeF() : 9.0;
                    for (;;) {
                        const QSizeF need = measureText(l.font, text, width, true);
                        if ((need.width() <= width + kEps && need.height() <= height + kEps) ||
                            size <= kMinPoints)
                            break;
                        size = std::max(kMinPoints, size - 0.5);
                        l.font.setPointSizeF(size);
                    }
                    l.measured = true;
                } else if (item.fit() == TextFit::Fit) {
                    fitText(l, text, width, height);
                    // When even the smallest fitted size is cut, a growing box keeps that size,
                    // wraps, and grows by the height still missing.
                    if (l.cut && item.canGrow()) {
                        // A growing box takes the wrapped text at the smallest legible size.
                        l.wrap = true;
                        l.cut = false;
                        l.grow = std::max(0.0, measureText(l.font, text, width, true).height() - height);
                    }
                    l.measured = true;
                } else if (item.canGrow()) {
                    const QSizeF need = measureText(l.font, text, width, item.fit() == TextFit::Wrap);
                    l.grow = std::max(0.0, need.height() + 2 * pad - l.h);
                    l.measured = true;
                } else if (item.kind() == ItemKind::Field) {
                    // Data that a fixed box cuts is never cut silently.
                    const bool wrap = item.fit() == TextFit::Wrap;
                    // A fixed data field that cannot hold its text is marked cut; labels never
                    // are.
                    const QSizeF need = measureText(l.font, text, width, wrap);
                    l.cut = need.height() > height + kEps || (!wrap && need.width() > width + kEps);
                }
                // The caption, or the item name when there is none, is stored under the item name
                // for run() to report.
                if (l.cut) {
                    const QString caption = item.caption().isEmpty() ? item.name() : item.caption();
                    state_.captions.insert(item.name(), caption);
                }
            }
        }
        grows = grows || l.grow > kEps;
    }

    // A growing item pushes down whatever lies wholly below it.
    double extra = 0;
    // Items sorted by top; each is shifted by the largest shift plus growth of items ending at or
    // above its top, e.g. A (0–10 mm, grows 5) shifts B at 12 mm by 5, and B growing 3 shifts C at
    // 20 mm by 8; items that overlap vertically do not push each other.
    if (grows) {
        std::vector<std::size_t> order(laid.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return laid[a].top < laid[b].top; });
        for (std::size_t a = 0; a < order.size(); ++a) {
            Laid& below = laid[order[a]];
            for (std::size_t b = 0; b < a; ++b) {
                const Laid& above = laid[order[b]];
                if (above.top + above.h <= below.top + kEps)
                    below.shift = std::max(below.shift, above.shift + above.grow);
            }
        }
        for (const Laid& l : laid)
            extra = std::max(extra, l.shift + l.grow);
    }
    // The section grows by the lowest growth found, measured from the designed bottom of any item.
    const double height = designedHeight + extra;

    Atom canvas;
    canvas.height = height;
    std::vector<SubPiece> pieces;
    std::vector<std::pair<double, bool>> cuts; // where the section may or must break

    for (Laid& l : laid) {
        Item& item = *l.item;
        const double top = l.top + l.shift;
        double h = l.h + l.grow;
        // A stretching item keeps its designed distance to the section bottom, e.g. a section of
        // 30 mm grown to 38 mm makes an item at 5–15 mm 18 mm tall, ending 15 mm above the new
        // bottom.
        if (item.stretches())
            h = std::max(h, height - (designedHeight - (l.top + l.h)) - top);
        switch (item.kind()) {
        case ItemKind::Label:
        case ItemKind::Field:
            emitText(canvas, item, l, top, h);
            break;
        case ItemKind::Box:
        case ItemKind::Ellipse:
            canvas.shapes.push_back(
                Shape{item.kind() == ItemKind::Box ? Shape::Kind::Rect : Shape::Kind::Ellipse,
                      rectF(l.x, top, l.w, h), item.pen(), item.fill(), item.name()});
            break;
        case ItemKind::Line: {
            const QRectF raw = item.rect();
            double y1 = l.y1 + l.shift, y2 = l.y2 + l.shift;
            // A stretched line lengthens at its lower end.
            const double longer = h - l.h;
            if (item.stretches() && longer > 0)
                (y2 >= y1 ? y2 : y1) += longer;
            canvas.shapes.push_back(Shape{
                Shape::Kind::Line, rectF(raw.left(), y1, raw.width(), y2 - y1), item.pen(), {}, item.name()});
            break;
        }
        case ItemKind::Image:
            emitImage(canvas, item, l, top, h);
            break;
        case ItemKind::SubReport: {
            // Pieces are stacked from the item's top; each start is a possible cut, forced when
            // the piece asks for a break before, and a piece's break after forces a cut at its
            // end.
            double y = top;
            for (Atom& atom : l.sub) {
                cuts.emplace_back(y, atom.breakBefore);
                const double h2 = atom.height;
                const bool after = atom.breakAfter;
                pieces.push_back(SubPiece{l.x, y, std::move(atom)});
                y += h2;
                if (after)
                    cuts.emplace_back(y, true);
            }
            if (!l.sub.empty())
                cuts.emplace_back(y, false);
            break;
        }
        }
    }

    std::vector<Atom> atoms;
    // Without sub-report pieces the whole section is one atom.
    if (pieces.empty()) {
        atoms.push_back(std::move(canvas));
        return atoms;
    }

    // The section breaks between the pieces of its sub-reports: the part above, each piece, and
    // the part below become atoms of their own. A parent item goes with the atom its top is in.
    std::stable_sort(cuts.begin(), cuts.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<double> starts{0.0};
    std::vector<bool> forced{false};
    bool breakFirst = false, breakLast = false;
    // Cuts at the top or bottom become breaks of the first or last atom; a cut within kEps of the
    // previous start merges with it.
    for (const auto& [y, mustBreak] : cuts) {
        if (y <= kEps) {
            breakFirst = breakFirst || mustBreak;
        } else if (y >= height - kEps) {
            breakLast = breakLast || mustBreak;
        } else if (y - starts.back() <= kEps) {
            forced.back() = forced.back() || mustBreak;
        } else {
            starts.push_back(y);
            forced.push_back(mustBreak);
        }
    }
    // Finds the segment whose start is the last one at or above y, with kEps tolerance.
    auto segmentOf = [&](double y) {
        const auto it = std::upper_bound(starts.begin(), starts.end(), y + kEps);
        return it == starts.begin() ? std::size_t{0} : std::size_t(it - starts.begin() - 1);
    };

    // Each segment's height runs to the next start, or to the section height for the last.
    std::vector<Atom> segments(starts.size());
    for (std::size_t i = 0; i < starts.size(); ++i) {
        segments[i].height = (i + 1 < starts.size() ? starts[i + 1] : height) - starts[i];
        segments[i].breakBefore = forced[i];
    }
    for (ImageRun& p : canvas.images) {
        const std::size_t s = segmentOf(topOf(p.rect));
        p.rect.y -= float(starts[s]);
        segments[s].images.push_back(std::move(p));
    }
    for (Shape& p : canvas.shapes) {
        const std::size_t s = segmentOf(topOf(p.rect));
        p.rect.y -= float(starts[s]);
        segments[s].shapes.push_back(std::move(p));
    }
    for (TextRun& p : canvas.texts) {
        const std::size_t s = segmentOf(topOf(p.rect));
        p.rect.y -= float(starts[s]);
        segments[s].texts.push_back(std::move(p));
    }
    // A piece moves into the segment it starts in, carrying its break after with it.
    for (SubPiece& piece : pieces) {
        const std::size_t s = segmentOf(piece.y);
        Atom& into = segments[s];
        into.breakAfter = into.breakAfter || piece.atom.breakAfter;
        moveAtom(into, piece.atom, piece.x, piece.y - starts[s]);
    }
    segments.front().breakBefore = segments.front().breakBefore || breakFirst;
    segments.back().breakAfter = segments.back().breakAfter || breakLast;

    // Empty slivers only carry their page breaks on to the next atom.
    bool carry = false;
    for (Atom& s : segments) {
        if (carry) {
            s.breakBefore = true;
            carry = false;
        }
        // A segment with no height and no content is dropped, and its breaks become a break before
        // on the next atom, or a break after on the last one kept.
        if (s.height <= kEps && s.empty()) {
            carry = s.breakBefore || s.breakAfter;
            continue;
        }
        atoms.push_back(std::move(s));
    }
    if (carry && !atoms.empty())
        atoms.back().breakAfter = true;
    return atoms;
}

// The body ends where the page footer's designed height begins above the bottom margin; left and
// top margins offset everything placed.
Paginator::Paginator(Report& report, RunState& state, Runner& runner)
    : report_(report), state_(state), runner_(runner), paper_(report.paperSize()) {
    const QMarginsF m = report.margins();
    left_ = m.left();
    top_ = m.top();
    bodyBottom_ = paper_.height() - m.bottom() - report.pageFooter().height();
}

void Paginator::add(Atom&& atom) {
    if (state_.cancelled)
        return;
    // A break before only closes a page that already holds body content, so a section breaking
    // before at the top of a page makes no empty page.
    if (state_.pageOpen && (state_.breakPending || (atom.breakBefore && bodyPlaced_)))
        closePage();
    state_.breakPending = false;
    // Overflow closes a page only when it holds body content, so an atom taller than the body is
    // still placed on a fresh page.
    if (state_.pageOpen && bodyPlaced_ && y_ + atom.height > bodyBottom_ + kEps)
        closePage();
    if (state_.cancelled)
        return;
    // openPage returns true when it placed this atom itself as the report header.
    if (!state_.pageOpen && (openPage(atom) || state_.cancelled))
        return;
    const double h = atom.height;
    const bool after = atom.breakAfter;
    place(std::move(atom), y_);
    y_ += h;
    bodyPlaced_ = true;
    state_.breakPending = after;
}

bool Paginator::openPage(Atom& first) {
    pages_.emplace_back();
    pages_.back().size = paper_;
    // The page number rises before the page header is formatted, so its page-number texts and
    // format handler see the new page.
    ++state_.pageNumber;
    state_.pageOpen = true;
    y_ = top_;
    bodyPlaced_ = false;
    bool placedFirst = false, breakAfterFirst = false;
    // The report header opens the first page, above the page header.
    if (first.reportHeader && state_.pageNumber == 1) {
        // The report header is placed above the page header on page 1 and counts as body content;
        // the page header does not.
        const double h = first.height;
        breakAfterFirst = first.breakAfter;
        place(std::move(first), y_);
        y_ += h;
        bodyPlaced_ = true;
        placedFirst = true;
    }
    for (Atom& a : runner_.formatSection(report_.pageHeader(), RowView())) {
        const double h = a.height;
        place(std::move(a), y_);
        y_ += h;
    }
    // A break after the report header is applied when the next atom arrives.
    state_.breakPending = breakAfterFirst;
    return placedFirst;
}

void Paginator::closePage() {
    state_.breakPending = false; // the footer belongs to the page it closes
    // The footer is formatted and placed when the page closes, from the bottom of the body
    // downwards.
    double y = bodyBottom_;
    for (Atom& a : runner_.formatSection(report_.pageFooter(), RowView())) {
        const double h = a.height;
        place(std::move(a), y);
        y += h;
    }
    state_.pageOpen = false;
}

void Paginator::place(Atom&& atom, double y) {
    Page& page = pages_.back();
    moveAll(page.images, atom.images, left_, y);
    moveAll(page.shapes, atom.shapes, left_, y);
    page.texts.reserve(page.texts.size() + atom.texts.size());
    for (TextRun& t : atom.texts) {
        t.rect.x += float(left_);
        t.rect.y += float(y);
        // The page number is known now, so %1 is replaced and the flag cleared; a %2 text is
        // recorded by page and text index for finish().
        if (t.flags & TextRun::PageNumber) {
            t.text.replace(QLatin1String("%1"), QString::number(state_.pageNumber));
            t.flags &= std::uint16_t(~TextRun::PageNumber);
        }
        if (t.flags & TextRun::PageCount)
            pageCountTexts_.emplace_back(pages_.size() - 1, page.texts.size());
        page.texts.push_back(std::move(t));
    }
}

std::vector<Page> Paginator::finish() {
    if (state_.pageOpen)
        closePage();
    // The total is known only once the last page is closed, so every recorded %2 is replaced here.
    const QString count = QString::number(pages_.size());
    for (const auto& [page, text] : pageCountTexts_) {
        TextRun& t = pages_[page].texts[text];
        t.text.replace(QLatin1String("%2"), count);
        t.flags &= std::uint16_t(~TextRun::PageCount);
    }
    return std::move(pages_);
}

} // namespace report::detail
