/*
 * Lays a tuning report out as a PDF in memory and, on request, writes it to a file. PdfPages works
 * with a cursor, _y, that moves down the page: a block measures itself, asks ensureRoom() for its
 * height, sets its font and pen, draws at _y and advances it. ensureRoom() is where pages break,
 * so _y must be read after it, not before. Larger blocks are built from smaller ones, which may
 * break the page again. The document is complete only once the painter has ended.
 */
#include "app/ui/report/report_pdf.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <algorithm>

#include "app/presets/file_bytes.h"
#include "app/report/chart_scale.h"

namespace orlivo {

namespace {

// Painter units are points: the writer's resolution is 72 dots per inch.
constexpr int kPointsPerInch = 72;
constexpr double kMarginPt = 40.0;
constexpr double kChartHeightPt = 150.0;
constexpr double kChartLabelPt = 26.0;  // room left of and below the plot for the axis labels
constexpr double kGapPt = 8.0;
const QColor kAccent(0xF5, 0x79, 0x5E);
const QColor kGrid(0xDD, 0xDD, 0xDD);
const QColor kMuted(0x55, 0x55, 0x55);

QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

QFont reportFont(double pointSize, bool bold = false) {
  QFont font;
  // Qt's PDF writer maps each glyph back to the first character the font gives it: Noto Sans
  // CJK's digits come back as nothing, and its ideographs that share a glyph with a Kangxi
  // radical (音, 高) as the radical, so a reader could not find "1.46 ms" or "中音" in the text.
  // DejaVu Sans and WenQuanYi Micro Hei map one to one; Noto serves where they are missing.
  font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Micro Hei"),
                    QStringLiteral("Noto Sans CJK SC")});
  font.setPointSizeF(pointSize);
  font.setBold(bold);
  return font;
}

// Draws the report top to bottom, starting a new page when the next block does not fit.
class PdfPages {
 public:
  // The painter starts on the writer here and the page size is read once, so the resolution and
  // the page layout have to be set beforehand.
  PdfPages(QPdfWriter& writer, const TuningReport& report)
      : _writer(writer), _painter(&writer), _report(report) {
    // An A4 page is 595 x 842 points, which leaves 515 x 762 between the margins.
    _width = writer.width() - 2 * kMarginPt;
    _height = writer.height() - 2 * kMarginPt;
    _y = kMarginPt;
  }

  void draw() {
    heading(_report.title, 18.0);
    fields(_report.summary);
    section(_report.words.routing);
    if (_report.outputs.empty()) {
      paragraph(_report.words.noRoutedOutput);
    } else {
      matrix(_report.routing);
    }
    if (_report.unrouted) {
      fields({*_report.unrouted});
    }
    if (!_report.sum.empty()) {
      // chart() asks for 158 of these 190 points, which leaves 32 for the caption, so a short one
      // stays on the same page as its heading and picture.
      section(_report.words.sum, kChartHeightPt + 40.0);
      paragraph(_report.words.sumCaption);
      chart(_report.sum);
    }
    if (!_report.notes.empty()) {
      section(_report.words.notes);
      paragraph(_report.notes);
    }
    for (const OutputSection& output : _report.outputs) {
      outputBlock(output);
    }
    // ensureRoom() writes a footer only when it leaves a page, so the last page gets its own here.
    footer();
  }

 private:
  double left() const { return kMarginPt; }
  double bottom() const { return kMarginPt + _height; }

  void ensureRoom(double height) {
    // A block that is too tall for any page is drawn anyway when the cursor is at the top, since a
    // new page would give it no more room. On A4 bottom() is 802, so 150 points asked for at 660
    // start a new page.
    if (_y + height <= bottom() || _y <= kMarginPt) {
      return;
    }
    // The footer changes the painter's font and pen, so blocks set theirs after asking for room.
    footer();
    _writer.newPage();
    _y = kMarginPt;
  }

  void footer() {
    _painter.setFont(reportFont(8.0));
    _painter.setPen(kMuted);
    ++_page;
    // The line lies inside the bottom margin, from 10 to 24 points below the text area, and so
    // takes no room from the blocks.
    const QRectF line(left(), bottom() + 10.0, _width, 14.0);
    _painter.drawText(line, Qt::AlignRight,
                      text(_report.words.page) + " " + QString::number(_page));
    _painter.drawText(line, Qt::AlignLeft, text(_report.title));
  }

  double textHeight(const QString& content, const QFont& font, double width) {
    // The rectangle is far taller than a page so that only its width shapes the wrapping. Drawing
    // uses the same font, width and wrap flag, or the measured height would not match.
    return QFontMetricsF(font)
        .boundingRect(QRectF(0, 0, width, 10000.0), Qt::TextWordWrap, content)
        .height();
  }

  void heading(const std::string& content, double size) {
    const QFont font = reportFont(size, true);
    const double height = textHeight(text(content), font, _width);
    ensureRoom(height + kGapPt);
    _painter.setFont(font);
    _painter.setPen(Qt::black);
    _painter.drawText(QRectF(left(), _y, _width, height), Qt::TextWordWrap, text(content));
    _y += height + kGapPt / 2;
  }

  // A heading never ends a page alone: it goes where `roomAfter` points fit below it.
  void section(const std::string& content, double roomAfter = 60.0) {
    _y += kGapPt;
    // The 30 points are for the heading itself. Asking for both together makes the page break come
    // before the heading and not after it.
    ensureRoom(roomAfter + 30.0);
    heading(content, 13.0);
    _painter.setPen(QPen(kAccent, 1.5));
    _painter.drawLine(QPointF(left(), _y), QPointF(left() + _width, _y));
    _y += kGapPt / 2;
  }

  void paragraph(const std::string& content) {
    const QFont font = reportFont(9.5);
    const double height = textHeight(text(content), font, _width);
    ensureRoom(height);
    _painter.setFont(font);
    _painter.setPen(Qt::black);
    _painter.drawText(QRectF(left(), _y, _width, height), Qt::TextWordWrap, text(content));
    _y += height + kGapPt / 2;
  }

  void fields(const std::vector<ReportField>& rows) {
    const QFont font = reportFont(9.5);
    // The widest label sets the column, so a long one never runs into its value.
    double labelWidth = 120.0;
    for (const ReportField& field : rows) {
      labelWidth =
          std::max(labelWidth, QFontMetricsF(font).horizontalAdvance(text(field.label)) + 12.0);
    }
    // Values keep at least half the width however long a label is; on A4 labels get 257.5 points
    // at most.
    labelWidth = std::min(labelWidth, _width / 2);
    for (const ReportField& field : rows) {
      const double height = textHeight(text(field.value), font, _width - labelWidth);
      // Room is asked for row by row, so a long list can go on over the next page.
      ensureRoom(height);
      _painter.setFont(font);
      _painter.setPen(kMuted);
      _painter.drawText(QRectF(left(), _y, labelWidth, height), Qt::AlignLeft, text(field.label));
      _painter.setPen(Qt::black);
      _painter.drawText(QRectF(left() + labelWidth, _y, _width - labelWidth, height),
                        Qt::TextWordWrap, text(field.value));
      _y += height + 1.0;
    }
    _y += kGapPt / 2;
  }

  void matrix(const RoutingMatrix& routing) {
    const QFont font = reportFont(8.0);
    const double labelWidth = 140.0;
    const double columns = static_cast<double>(routing.outputs.size());
    const double rows = static_cast<double>(routing.inputs.size() + 1);
    // Every output's column across the page, every input's row on one page.
    const double cell =
        std::min({24.0, (_width - labelWidth) / std::max(columns, 1.0), (_height - 80.0) / rows});
    // The cell size keeps the whole grid below the page height, so the loops below need no further
    // page checks.
    ensureRoom(cell * rows);
    _painter.setFont(font);
    _painter.setPen(Qt::black);
    for (std::size_t c = 0; c < routing.outputs.size(); ++c) {
      _painter.drawText(QRectF(left() + labelWidth + cell * c, _y, cell, cell), Qt::AlignCenter,
                        text(routing.outputs[c]));
    }
    _y += cell;
    for (std::size_t r = 0; r < routing.inputs.size(); ++r) {
      _painter.setPen(Qt::black);
      _painter.drawText(QRectF(left(), _y, labelWidth, cell), Qt::AlignVCenter | Qt::AlignLeft,
                        text(routing.inputs[r]));
      for (std::size_t c = 0; c < routing.outputs.size(); ++c) {
        // Indexed by input, then output: the table needs a row for each input with an entry for
        // each output.
        const int percent = routing.percent[r][c];
        const QRectF box(left() + labelWidth + cell * c, _y, cell, cell);
        QColor fill = kAccent;
        // The share becomes the opacity, so 25 percent gives a quarter of the full colour.
        // setAlphaF() takes 0 to 1, which limits the percentage to 0 to 100.
        fill.setAlphaF(percent / 100.0);
        _painter.fillRect(box, fill);
        _painter.setPen(QPen(QColor(0x99, 0x99, 0x99), 0.5));
        _painter.drawRect(box);
        if (percent > 0) {
          _painter.setPen(Qt::black);
          _painter.drawText(box, Qt::AlignCenter, QString::number(percent));
        }
      }
      _y += cell;
    }
    _y += kGapPt;
  }

  void chart(const std::vector<FrequencyLevel>& curve) {
    ensureRoom(kChartHeightPt + kGapPt);
    const ChartScale scale = ChartScale::forCurve(curve);
    // The level labels get 26 points on the left and the frequency labels 13 below, which leaves
    // the plot 137 points high.
    const QRectF plot(left() + kChartLabelPt, _y, _width - kChartLabelPt,
                      kChartHeightPt - kChartLabelPt / 2);
    _painter.fillRect(plot, QColor(0xFA, 0xFA, 0xFA));
    _painter.setFont(reportFont(7.0));
    for (int hz : ChartScale::frequencyTicks()) {
      // The scale's results are used as fractions of the plot, x from its left edge and y from its
      // top, so grid lines and curve share one mapping.
      const double x = plot.left() + scale.x(hz) * plot.width();
      _painter.setPen(QPen(kGrid, 0.5));
      _painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
      _painter.setPen(kMuted);
      _painter.drawText(QRectF(x - 20.0, plot.bottom() + 1.0, 40.0, 10.0), Qt::AlignHCenter,
                        text(ChartScale::frequencyLabel(hz)));
    }
    for (double db : scale.levelTicks()) {
      const double y = plot.top() + scale.y(db) * plot.height();
      _painter.setPen(QPen(kGrid, 0.5));
      _painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
      _painter.setPen(kMuted);
      _painter.drawText(QRectF(left(), y - 5.0, kChartLabelPt - 3.0, 10.0), Qt::AlignRight,
                        QString::number(db));
    }
    QPainterPath path;
    const std::vector<ChartPoint> points = scale.points(curve);
    for (std::size_t i = 0; i < points.size(); ++i) {
      const QPointF p(plot.left() + points[i].x * plot.width(),
                      plot.top() + points[i].y * plot.height());
      // The first point only sets the start; a lineTo() there would draw a line from the painter's
      // origin.
      if (i == 0) {
        path.moveTo(p);
      } else {
        path.lineTo(p);
      }
    }
    _painter.setPen(QPen(kAccent, 1.2));
    // With a brush set, drawPath() would also fill the area under the open curve.
    _painter.setBrush(Qt::NoBrush);
    _painter.drawPath(path);
    _painter.setPen(QPen(QColor(0x99, 0x99, 0x99), 0.5));
    _painter.drawRect(plot);
    _y += kChartHeightPt + kGapPt;
  }

  void bands(const OutputSection& output) {
    const ReportWords& words = _report.words;
    if (output.bands.empty()) {
      fields({{words.equalizer, words.flat}});
      return;
    }
    const QFont font = reportFont(8.5);
    const double row = QFontMetricsF(font).height() + 1.0;
    // The left edge of each column; line() can take five cells at most, one for each entry.
    const double columns[] = {0.0, 50.0, 120.0, 190.0, 240.0};
    auto line = [&](const QStringList& cells, const QColor& colour) {
      // Each row asks for its own room, so a long table continues on the next page, without its
      // header row.
      ensureRoom(row);
      _painter.setFont(font);
      _painter.setPen(colour);
      for (int i = 0; i < cells.size(); ++i) {
        _painter.drawText(QRectF(left() + columns[i], _y, 100.0, row), Qt::AlignLeft, cells[i]);
      }
      _y += row;
    };
    line({text(words.band), text(words.frequency), text(words.gain), text(words.q)}, kMuted);
    for (const BandRow& band : output.bands) {
      // Bands are counted from zero in the report and printed from one.
      line({QString::number(band.band + 1), QString::number(band.frequencyHz) + " Hz",
            text(fixed(band.gainDb, 2)) + " dB", text(fixed(band.q, 1)),
            band.inUse ? QString() : text(words.notInUse)},
           Qt::black);
    }
    _y += kGapPt / 2;
  }

  void outputBlock(const OutputSection& output) {
    // An output starts on a fresh page unless its fields, bands and curve fit where it is.
    const double needed = 60.0 + 13.0 * static_cast<double>(output.fields.size()) +
                          11.0 * static_cast<double>(output.bands.size() + 1) + kChartHeightPt;
    _y += kGapPt;
    ensureRoom(needed);
    heading(output.heading, 12.0);
    _painter.setPen(QPen(kAccent, 1.0));
    _painter.drawLine(QPointF(left(), _y), QPointF(left() + _width, _y));
    _y += kGapPt / 2;
    fields(output.fields);
    bands(output);
    chart(output.curve);
  }

  QPdfWriter& _writer;
  QPainter _painter;
  // Held by reference, so the report has to outlive the drawing.
  const TuningReport& _report;
  double _width = 0.0;
  double _height = 0.0;
  // Top edge of the next block, in points from the top of the page.
  double _y = 0.0;
  // The number of footers written so far; footer() raises it before printing, so the first page
  // shows 1.
  int _page = 0;
};

}  // namespace

QByteArray reportPdf(const TuningReport& report, ReportPaper paper) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setResolution(kPointsPerInch);
    writer.setTitle(text(report.title));
    writer.setCreator(QStringLiteral("Orlivo"));
    // The writer's own margins are zero, so painter coordinates start at the paper's corner and
    // kMarginPt is the only margin.
    writer.setPageLayout(
        QPageLayout(QPageSize(paper == ReportPaper::kLetter ? QPageSize::Letter : QPageSize::A4),
                    QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    PdfPages pages(writer, report);
    pages.draw();
  }
  // By now the block above has ended the painter and then the writer, so the closing part of the
  // PDF is in the bytes as well.
  return bytes;
}

Status writeReportPdf(const TuningReport& report, const std::string& path, ReportPaper paper) {
  const QByteArray pdf = reportPdf(report, paper);
  // The view points into `pdf`, which stays alive until replaceFile() has returned.
  return replaceFile(path, ByteView(reinterpret_cast<const std::uint8_t*>(pdf.constData()),
                                    static_cast<std::size_t>(pdf.size())));
}

}  // namespace orlivo
