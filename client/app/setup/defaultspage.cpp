/*
 * Builds the setup page for client defaults: start URL, tray and login behaviour, a sound effect,
 * the number of retrieval processes, the failing threshold, the change detection choice for new
 * entries, and the language. load copies a Settings value into the widgets and store copies them
 * back. store writes the failing threshold only when checkInput passes; otherwise the value
 * already in Settings is kept. applyCouplings enables the sound file field and the Browse button
 * only while the sound checkbox is on. The file chooser is created on first use and reused, and
 * its chosen file arrives in takeSoundFile. Start at login is not part of Settings and is read and
 * written through its own pair of methods.
 */
#include "defaultspage.h"

#include "client/core/clientmessages.h"
#include "client/core/setupsave.h"
#include "client/core/setuptexts.h"
#include "gui/prompt.h"
#include "store/paths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace pw::client {

namespace {

// The numbers 1, 5 and 10 under the marks of the retrieval processes bar.
class SliderMarks final : public QWidget
{
public:
    // The slider is not owned by this widget. The widget must not outlive the slider, since every
    // paint reads it.
    SliderMarks(QSlider *slider, QWidget *parent)
        : QWidget(parent)
        , m_slider(slider)
    {
        // The widget is one text line tall, which is enough for the numbers.
        setMinimumHeight(fontMetrics().height());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The option copies the slider's range, value and ticks, so the style reports the same
        // groove and handle geometry that the slider paints.
        QStyleOptionSlider option;
        option.initFrom(m_slider);
        option.orientation = m_slider->orientation();
        option.minimum = m_slider->minimum();
        option.maximum = m_slider->maximum();
        option.sliderPosition = m_slider->value();
        option.sliderValue = m_slider->value();
        option.tickPosition = m_slider->tickPosition();
        option.tickInterval = m_slider->tickInterval();
        option.subControls = QStyle::SC_All;
        const QStyle *style = m_slider->style();
        const QRect groove = style->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, m_slider);
        const QRect handle = style->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, m_slider);
        // span is the distance the handle can travel. Adding half the handle width turns its left
        // edge into its centre. For example, with a range of 1 to 10 and a span of 180, value 5
        // maps to 4 × 180 / 9 = 80.
        const int span = groove.width() - handle.width();
        QPainter painter(this);
        for (int value : {1, 5, 10}) {
            const int x = groove.x() + handle.width() / 2
                          + QStyle::sliderPositionFromValue(option.minimum, option.maximum, value, span);
            // x is in slider coordinates. Mapping it through global coordinates moves it into this
            // widget, which sits in a different grid row.
            const int centre = mapFromGlobal(m_slider->mapToGlobal(QPoint(x, 0))).x();
            const QString text = QString::number(value);
            const int width = fontMetrics().horizontalAdvance(text);
            // The box is twice the text width and centred on the mark, so the number lines up
            // under its tick.
            painter.drawText(QRect(centre - width, 0, 2 * width, height()), Qt::AlignCenter, text);
        }
    }

private:
    QSlider *m_slider;
};

} // namespace

DefaultsPage::DefaultsPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"defaultspage"_s);
    auto *layout = new QVBoxLayout(this);

    auto *urlRow = new QHBoxLayout;
    m_defaultUrl = new QLineEdit(this);
    m_defaultUrl->setObjectName(u"defaulturl"_s);
    auto *urlLabel = new QLabel(tr("Default URL:"), this);
    urlLabel->setBuddy(m_defaultUrl);
    urlRow->addWidget(urlLabel);
    urlRow->addWidget(m_defaultUrl, 1);
    layout->addLayout(urlRow);

    const auto check = [&](const QString &caption, const QString &name) {
        auto *box = new QCheckBox(caption, this);
        box->setObjectName(name);
        layout->addWidget(box);
        return box;
    };
    m_minimizeToTray = check(tr("Prompt upon exiting Pagewarden Server"), u"placeintray"_s);
    m_showTrayIcon = check(tr("Start Pagewarden Server minimized on System Tray"), u"systemtray"_s);
    m_startAtLogin = check(tr("Start the Pagewarden server when I log in"), u"startatlogin"_s);
    m_startAtLogin->setToolTip(tr("Scheduled retrievals run only while the server runs."));
    m_useSoundEffect = check(tr("Play sound effect upon retrieval of new/modified web pages"), u"useeffect"_s);

    auto *soundRow = new QHBoxLayout;
    soundRow->addSpacing(20);
    m_soundEffect = new QLineEdit(this);
    m_soundEffect->setObjectName(u"soundeffect"_s);
    m_soundEffect->setReadOnly(true);
    m_soundEffect->setAccessibleName(tr("Sound file"));
    m_browse = new QPushButton(tr("Browse..."), this);
    m_browse->setObjectName(u"browsebtn"_s);
    m_browse->setAutoDefault(false);
    soundRow->addWidget(m_soundEffect, 1);
    soundRow->addWidget(m_browse);
    layout->addLayout(soundRow);

    auto *threads = new QGridLayout;
    m_threadSlider = new QSlider(Qt::Horizontal, this);
    m_threadSlider->setObjectName(u"numthreads"_s);
    // The slider covers 1 to 10 and moves one step per page key, with a tick at every value.
    m_threadSlider->setRange(1, 10);
    m_threadSlider->setPageStep(1);
    m_threadSlider->setTickPosition(QSlider::TicksBelow);
    m_threadSlider->setTickInterval(1);
    auto *threadsLabel = new QLabel(tr("Retrieval Processes:"), this);
    threadsLabel->setBuddy(m_threadSlider);
    m_threadCount = new QLabel(this);
    m_threadCount->setObjectName(u"threadcount"_s);
    // The label is as wide as "10" plus 4 pixels, so it does not resize when the value goes from 9
    // to 10.
    m_threadCount->setMinimumWidth(m_threadCount->fontMetrics().horizontalAdvance(u"10"_s) + 4);
    threads->addWidget(threadsLabel, 0, 0);
    threads->addWidget(m_threadSlider, 0, 1);
    threads->addWidget(m_threadCount, 0, 2);
    threads->addWidget(new SliderMarks(m_threadSlider, this), 1, 1);
    threads->setColumnStretch(1, 1);
    layout->addSpacing(8);
    layout->addLayout(threads);

    auto *failingRow = new QHBoxLayout;
    m_failingAfter = new QLineEdit(this);
    m_failingAfter->setObjectName(u"failingafter"_s);
    // The field is four digits wide plus 12 pixels, which fits the largest accepted value, 100.
    m_failingAfter->setFixedWidth(m_failingAfter->fontMetrics().horizontalAdvance(u"0000"_s) + 12);
    m_failingAfter->setToolTip(tr("A page that fails this many runs in a row (1 to 100) is marked as failing."));
    auto *failingLabel = new QLabel(tr("Mark a page as failing after"), this);
    failingLabel->setBuddy(m_failingAfter);
    failingRow->addWidget(failingLabel);
    failingRow->addWidget(m_failingAfter);
    failingRow->addWidget(new QLabel(tr("failed runs in a row"), this));
    failingRow->addStretch();
    layout->addSpacing(8);
    layout->addLayout(failingRow);
    auto *detectRow = new QHBoxLayout;
    detectRow->addWidget(new QLabel(tr("New entries detect changes by:"), this));
    m_detectByText = new QRadioButton(tr("Page text"), this);
    m_detectByText->setObjectName(u"defaultdetectbytext"_s);
    m_detectByDate = new QRadioButton(tr("Server date and size"), this);
    m_detectByDate->setObjectName(u"defaultdetectbydate"_s);
    detectRow->addWidget(m_detectByText);
    detectRow->addWidget(m_detectByDate);
    detectRow->addStretch();
    layout->addSpacing(8);
    layout->addLayout(detectRow);

    auto *languageRow = new QHBoxLayout;
    m_language = new QComboBox(this);
    m_language->setObjectName(u"language"_s);
    // The language names as their speakers write them; the stored values stay these.
    m_language->addItem(tr("System"), u"System"_s);
    m_language->addItem(u"English"_s, u"English"_s);
    m_language->addItem(u"Deutsch"_s, u"Deutsch"_s);
    auto *languageLabel = new QLabel(tr("Language:"), this);
    languageLabel->setBuddy(m_language);
    languageRow->addWidget(languageLabel);
    languageRow->addWidget(m_language);
    languageRow->addWidget(new QLabel(tr("(takes effect at the next start)"), this));
    languageRow->addStretch();
    layout->addSpacing(8);
    layout->addLayout(languageRow);
    layout->addStretch();

    connect(m_threadSlider, &QSlider::valueChanged, this,
            [this](int value) { m_threadCount->setText(QString::number(value)); });
    // clicked is emitted only by user action, not by setChecked. That is why load and
    // takeSoundFile call applyCouplings themselves.
    connect(m_useSoundEffect, &QCheckBox::clicked, this, &DefaultsPage::applyCouplings);
    connect(m_browse, &QPushButton::clicked, this, &DefaultsPage::browseSound);
}

void DefaultsPage::load(const Settings &s)
{
    m_defaultUrl->setText(s.defaultUrl);
    m_minimizeToTray->setChecked(s.minimizeToTray);
    m_showTrayIcon->setChecked(s.showTrayIcon);
    m_useSoundEffect->setChecked(s.useSoundEffect);
    m_soundEffect->setText(s.soundEffect);
    // setValue clamps to the range 1 to 10. The count label is set from the slider rather than
    // from s.threadCount so it shows the clamped value. It is set here because valueChanged does
    // not fire when the value is unchanged.
    m_threadSlider->setValue(s.threadCount);
    m_threadCount->setText(QString::number(m_threadSlider->value()));
    m_failingAfter->setText(QString::number(s.failingAfterRuns));
    m_detectByText->setChecked(s.textChangeDetection);
    // Both radio buttons are set explicitly, so the page never shows neither choice selected.
    m_detectByDate->setChecked(!s.textChangeDetection);
    const int language = m_language->findData(s.language);
    // A stored language not in the list falls back to the first entry, System.
    m_language->setCurrentIndex(language >= 0 ? language : 0);
    applyCouplings();
}

void DefaultsPage::store(Settings &s) const
{
    s.defaultUrl = m_defaultUrl->text();
    s.minimizeToTray = m_minimizeToTray->isChecked();
    s.showTrayIcon = m_showTrayIcon->isChecked();
    s.useSoundEffect = m_useSoundEffect->isChecked();
    s.soundEffect = m_soundEffect->text();
    s.threadCount = m_threadSlider->value();
    s.textChangeDetection = m_detectByText->isChecked();
    s.language = m_language->currentData().toString();
    // checkInput returns no message when the input is valid, so the threshold is written only
    // then.
    if (!checkInput())
        s.failingAfterRuns = *integerValue(m_failingAfter->text());
}

std::optional<QString> DefaultsPage::checkInput() const
{
    const auto runs = integerValue(m_failingAfter->text());
    // Empty input, text that is not a number, and values outside 1 to 100 all return the message.
    // For example, "0" and "101" are rejected and "100" is accepted.
    if (!runs || *runs < 1 || *runs > 100)
        return qs(text::kBadFailingAfter);
    return std::nullopt;
}

void DefaultsPage::setStartAtLogin(bool on)
{
    m_startAtLogin->setChecked(on);
}

bool DefaultsPage::startAtLogin() const
{
    return m_startAtLogin->isChecked();
}

void DefaultsPage::applyCouplings()
{
    m_soundEffect->setEnabled(m_useSoundEffect->isChecked());
    m_browse->setEnabled(m_useSoundEffect->isChecked());
}

void DefaultsPage::browseSound()
{
    // The chooser is built once and kept as a child of the page. Its fileSelected connection is
    // therefore made only once.
    if (!m_soundChooser) {
        m_soundChooser = new QFileDialog(this, tr("Specify Sound Effect"));
        m_soundChooser->setObjectName(u"soundchooser"_s);
        m_soundChooser->setNameFilter(tr("WAV Files (*.wav)"));
        m_soundChooser->setDefaultSuffix(u"wav"_s);
        m_soundChooser->setFileMode(QFileDialog::ExistingFile);
        m_soundChooser->setAcceptMode(QFileDialog::AcceptOpen);
        connect(m_soundChooser, &QFileDialog::fileSelected, this, &DefaultsPage::takeSoundFile);
    }
    // The folder is reset to the install directory on every open, whatever was browsed last time.
    m_soundChooser->setDirectory(paths::installDir());
    // open returns at once, and the chosen path reaches takeSoundFile through fileSelected.
    m_soundChooser->open();
}

void DefaultsPage::takeSoundFile(const QString &path)
{
    const QFileInfo file(path);
    // The chooser accepts only existing files, but the path is checked again here before it is
    // used.
    if (!file.isFile()) {
        gui::Prompt::error(this, qs(text::kSoundFileMissing));
        return;
    }
    m_soundEffect->setText(file.absoluteFilePath());
    // Picking a file also turns the sound effect on. The chosen path is stored as an absolute
    // path.
    m_useSoundEffect->setChecked(true);
    applyCouplings();
}

} // namespace pw::client
