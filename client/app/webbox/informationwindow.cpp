/*
 * Shows one WebBox entry's fields as labelled rows in a window-modal dialog that stays on top and
 * deletes itself when closed, with fitText shortening long texts to a pixel width.
 */
#include "informationwindow.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pw::client {

QString fitText(const QString &text, const QFontMetrics &metrics, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    // Halving the search keeps long addresses cheap; the result is the longest prefix
    // that fits, as dropping one character at a time would find.
    qsizetype low = 0;
    qsizetype high = text.size();
    // Binary search over prefix lengths. For example, with ten characters of which six fit, mid
    // goes 5 (fits, low 5), 8 (too wide, high 7), 6 (fits, low 6), 7 (too wide, high 6), ending at
    // 6. The width is measured without the appended "...".
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(text.left(mid)) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    return text.left(low) + u"..."_s;
}

InformationWindow::InformationWindow(const WebBoxEntry &entry, const QFont &listFont, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"informationwindow"_s);
    setWindowTitle(tr("Information"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    const QFontMetrics metrics(listFont);
    auto *form = new QFormLayout;
    const auto row = [&](const QString &label, const QString &name, const QString &text, bool fitted, bool hint) {
        // Fitted rows use fitText's default width; each label takes the list's font, so the text
        // is measured in the font it is drawn in.
        auto *value = new QLabel(fitted ? fitText(text, metrics) : text, this);
        value->setObjectName(name);
        value->setFont(listFont);
        if (hint)
            value->setToolTip(text);
        form->addRow(label, value);
    };
    row(tr("URL Name:"), u"urlname"_s, entry.description, true, true);
    row(tr("URL Location:"), u"urllocation"_s, entry.url, true, true);
    // Date, last modified and size are shown whole; of these, only the date gets a hint.
    row(tr("Date of Retrieval:"), u"retrieved"_s, entry.dateTime, false, true);
    row(tr("Last Modified:"), u"lastmodified"_s, entry.lastModified, false, false);
    row(tr("Size:"), u"size"_s, entry.size, false, false);
    row(tr("Local Filename:"), u"localfile"_s, entry.fileLocation, true, true);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("Close"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

} // namespace pw::client
