/*
 * Carries edits and display in a loop between the panel's controls and the time-lapse's edition. A
 * click or slider move ends in applyControls, which the subclass implements to write the edition
 * at the player's current index. Notifications from the player's queue or the time-lapse run
 * reloadHeader, which refreshes the header and calls reloadControls for the switch, the sliders
 * and the expansion. These subscriptions last from showEvent to hideEvent, and showEvent reloads
 * once to catch up. A slider drag additionally holds an undo group open, which must be closed
 * however the drag ends.
 */
#include "Vellora/app/views/adjustments/AdjustmentPanel.h"

#include "Vellora/app/common/ControlNames.h"
#include "Vellora/app/views/adjustments/AdjustmentReadoutField.h"
#include "Vellora/app/views/adjustments/AdjustmentSlider.h"
#include "Vellora/model/TextLocalizer.h"
#include "Vellora/model/Timelapse.h"
#include "Vellora/output/FramePlayer.h"

#include "Corvane/controls/UserEdits.h"
#include "Platform/appkit/SymbolImages.h"

#include <QtCore/QPropertyAnimation>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <utility>

namespace vellora {

namespace {

constexpr int expandMilliseconds = 180;

constexpr int iconSide = 14;

constexpr qreal disabledOpacity = 0.3;

// The symbol, faded for a disabled button, so that a button that cannot act
// does not look as if it could.
QIcon symbol(const char* name)
{
    const QIcon source = platform::SymbolImages::icon(QString::fromLatin1(name)).value_or(QIcon());
    QIcon icon;
    // Both densities are added, 14 and 28 device pixels for the 14 point side, so the icon stays
    // sharp on high-density screens.
    for (const qreal scale : {1.0, 2.0}) {
        const QPixmap normal = source.pixmap(QSize(iconSide, iconSide), scale);
        QPixmap faded(normal.size());
        // Both pixmaps need the same ratio. Otherwise, at scale 2, the symbol would fill only the
        // top left quarter of the faded copy.
        faded.setDevicePixelRatio(normal.devicePixelRatio());
        // A new pixmap's content is undefined until it is filled.
        faded.fill(Qt::transparent);
        QPainter painter(&faded);
        painter.setOpacity(disabledOpacity);
        painter.drawPixmap(0, 0, normal);
        // Painting has to be finished before the pixmap is copied into the icon.
        painter.end();
        icon.addPixmap(normal, QIcon::Normal);
        icon.addPixmap(faded, QIcon::Disabled);
    }
    return icon;
}

// Shared by every panel: what a click on show/hide does.
const QIcon& showImage()
{
    // Built at the first call rather than at program start, because pixmaps need a running
    // QGuiApplication, and then reused by later reloads.
    static const QIcon image = symbol("eye");
    return image;
}

const QIcon& hideImage()
{
    static const QIcon image = symbol("eye.slash");
    return image;
}

} // namespace

// Builds the header and an empty settings area; the rows come afterwards through addSliderRow.
// Nothing is reloaded here, because reloadHeader calls pure virtual methods that the subclass can
// answer only once it is constructed.
AdjustmentPanel::AdjustmentPanel(const QString& panelRole, const QString& title, std::shared_ptr<FramePlayer> framePlayer, QWidget* parent)
    : QWidget(parent)
    , player(std::move(framePlayer))
    , followed([this] { reloadHeader(); })
{
    // Set first, since the names of the controls below are built from objectName().
    setObjectName(QStringLiteral("adjustments.") + panelRole);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    disclosureButton = new QToolButton(this);
    disclosureButton->setCheckable(true);
    disclosureButton->setAutoRaise(true);
    disclosureButton->setArrowType(Qt::RightArrow);
    // It shows whether the filter has a keyframe and, as the title does,
    // switches the keyframe at the frame: the panel is open exactly while
    // the filter has one.
    disclosureButton->setFocusPolicy(Qt::NoFocus);
    disclosureButton->setStyleSheet(QStringLiteral("QToolButton { border: none; }"));
    const QString disclosureTip = TextLocalizer::localize(QStringLiteral("AdjustmentDisclosureToolTip"));
    disclosureButton->setToolTip(disclosureTip);
    nameControl(disclosureButton, objectName() + QStringLiteral(".disclosure"), disclosureTip);

    titleButton = new QPushButton(title, this);
    titleButton->setFlat(true);
    titleButton->setFocusPolicy(Qt::NoFocus);
    titleButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont titleFont = titleButton->font();
    titleFont.setBold(true);
    titleButton->setFont(titleFont);
    titleButton->setStyleSheet(QStringLiteral("QPushButton { text-align: left; border: none; padding: 2px; }"));
    nameControl(titleButton, objectName() + QStringLiteral(".title"), title);

    keyframeSwitch = new QCheckBox(this);
    // Only Tab gives it the keys: after a click Space and the arrows still
    // drive the player, instead of switching the keyframe off again.
    keyframeSwitch->setFocusPolicy(Qt::TabFocus);
    const QString switchTip = TextLocalizer::localize(QStringLiteral("AdjustmentKeyframeSwitchToolTip"));
    keyframeSwitch->setToolTip(switchTip);
    nameControl(keyframeSwitch, objectName() + QStringLiteral(".keyframe"), switchTip);
    corvane::onUserToggle(*keyframeSwitch, *this, [this] { toggleKeyframe(keyframeSwitch); });
    corvane::onUserToggle(*disclosureButton, *this, [this] { toggleKeyframe(disclosureButton); });
    connect(titleButton, &QPushButton::clicked, this, [this] { toggleKeyframe(titleButton); });

    restoreButton = makeHeaderButton(QStringLiteral("restore"), QStringLiteral("AdjustmentRestoreKeyframeToolTip"),
                                     "arrow.uturn.backward", &AdjustmentPanel::restoreKeyframe);
    // Icon and tooltip are only starting values; reloadHeader replaces them according to whether
    // the keyframe is hidden.
    showHideButton = makeHeaderButton(QStringLiteral("showHide"), QStringLiteral("AdjustmentHideKeyframeToolTip"),
                                      "eye.slash", &AdjustmentPanel::showHideKeyFrame);
    previousKeyframeButton = makeHeaderButton(QStringLiteral("previous"), QStringLiteral("AdjustmentPreviousKeyframeToolTip"),
                                              "chevron.backward", &AdjustmentPanel::goToPreviousKeyFrame);
    nextKeyframeButton = makeHeaderButton(QStringLiteral("next"), QStringLiteral("AdjustmentNextKeyframeToolTip"),
                                          "chevron.forward", &AdjustmentPanel::goToNextKeyFrame);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(4, 2, 4, 2);
    header->setSpacing(2);
    header->addWidget(disclosureButton);
    header->addWidget(titleButton, 1);
    header->addWidget(keyframeSwitch);
    header->addSpacing(6);
    for (QToolButton* button : {restoreButton, showHideButton, previousKeyframeButton, nextKeyframeButton})
        header->addWidget(button);

    // Two nested widgets: the outer one's maximum height is animated, while the inner one keeps
    // its size hint, from which setExpanded takes the full height even when the area is closed.
    settingsArea = new QWidget(this);
    settingsArea->setObjectName(objectName() + QStringLiteral(".settings"));
    settingsArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    settingsContent = new QWidget(settingsArea);
    settingsGrid = new QGridLayout(settingsContent);
    settingsGrid->setContentsMargins(12, 2, 8, 8);
    settingsGrid->setHorizontalSpacing(8);
    settingsGrid->setVerticalSpacing(2);
    // Column 1 holds the sliders, so they take the extra width while titles and read-outs keep
    // theirs.
    settingsGrid->setColumnStretch(1, 1);
    auto* areaLayout = new QVBoxLayout(settingsArea);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    areaLayout->addWidget(settingsContent);
    areaLayout->setAlignment(settingsContent, Qt::AlignTop);
    // Every panel starts collapsed.
    settingsArea->setMaximumHeight(0);
    heightAnimation = new QPropertyAnimation(settingsArea, "maximumHeight", this);
    heightAnimation->setDuration(expandMilliseconds);
    heightAnimation->setEasingCurve(QEasingCurve::InOutQuad);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(header);
    layout->addWidget(settingsArea);
}

AdjustmentPanel::~AdjustmentPanel()
{
    // A panel destroyed in the middle of a drag must not leave the undo group open. The player is
    // still held here, since members are destroyed after this body.
    endDragGroup();
}

// Creates one header button whose click calls the given member function with the button as sender.
// The control part completes the name, so "restore" gives "adjustments.<role>.restore".
QToolButton* AdjustmentPanel::makeHeaderButton(const QString& control, const QString& toolTipKey, const char* symbolName,
                                               void (AdjustmentPanel::*action)(QObject*))
{
    auto* button = new QToolButton(this);
    button->setAutoRaise(true);
    // As the keyframe switch: a click leaves the keys with the player.
    button->setFocusPolicy(Qt::TabFocus);
    button->setIcon(symbol(symbolName));
    button->setIconSize(QSize(iconSide, iconSide));
    const QString toolTip = TextLocalizer::localize(toolTipKey);
    button->setToolTip(toolTip);
    nameControl(button, objectName() + QLatin1Char('.') + control, toolTip);
    connect(button, &QToolButton::clicked, this, [this, button, action] { (this->*action)(button); });
    return button;
}

// Rows are numbered in the order of these calls, starting at 0; showSliderValue and sliderValue
// expect the same numbers, so a subclass must keep its call order and its row numbers in step.
void AdjustmentPanel::addSliderRow(const QString& rowRole, const QString& title, double minimum, double maximum,
                                   std::optional<int> tickMarks, AdjustmentReadoutKind readout)
{
    const int gridRow = static_cast<int>(sliderRows.size());
    const QString prefix = objectName() + QLatin1Char('.') + rowRole;
    auto* label = new QLabel(title, settingsContent);
    label->setObjectName(prefix + QStringLiteral(".title"));
    auto* slider = new AdjustmentSlider(settingsContent);
    slider->setDoubleRange(minimum, maximum);
    if (tickMarks)
        slider->setTickMarkCount(*tickMarks);
    nameControl(slider, prefix + QStringLiteral(".slider"), title);
    label->setBuddy(slider);
    auto* field = new AdjustmentReadoutField(readout == AdjustmentReadoutKind::relative, settingsContent);
    nameControl(field, prefix + QStringLiteral(".readout"), title);
    settingsGrid->addWidget(label, gridRow, 0);
    settingsGrid->addWidget(slider, gridRow, 1);
    settingsGrid->addWidget(field, gridRow, 2);
    // Two separate paths leave the slider: the tracking action only opens and closes the undo
    // group, while the value signal writes the change. The signal is connected after range and
    // ticks are set, so this setup cannot reach performChange.
    slider->trackingAction = [this](corvane::TrackingSlider& moved) { sliderTracking(moved); };
    connect(slider, &AdjustmentSlider::doubleValueChanged, this, [this, slider] { performChange(slider); });
    sliderRows.push_back({slider, field, readout});
}

void AdjustmentPanel::showSliderValue(std::size_t row, double value, bool enabled)
{
    // at() throws std::out_of_range for a row that was never added.
    const SliderRow& controls = sliderRows.at(row);
    // Enabled state comes before the value: performChange ignores a disabled slider, so a value
    // merely displayed in one is not written into the edition.
    controls.slider->setEnabled(enabled);
    controls.slider->setDoubleValue(value);
    // The percentage is read back from the slider, so the slider must already hold the new value.
    controls.field->setDoubleValue(controls.readout == AdjustmentReadoutKind::natural ? controls.slider->naturalPercentValue()
                                                                                      : controls.slider->relativePercentValue());
    controls.field->setEnabled(enabled);
}

std::optional<double> AdjustmentPanel::sliderValue(std::size_t row) const
{
    const AdjustmentSlider& slider = *sliderRows.at(row).slider;
    // A disabled slider yields no value, which lets the caller tell a merely displayed number from
    // one the user can set. isEnabled() is also false when a parent widget is disabled.
    if (!slider.isEnabled())
        return std::nullopt;
    return slider.doubleValue();
}

void AdjustmentPanel::setKeyframeSwitchOn(bool on)
{
    corvane::showChecked(*keyframeSwitch, on);
}

bool AdjustmentPanel::isKeyframeSwitchOn() const
{
    return keyframeSwitch->isChecked();
}

Timelapse& AdjustmentPanel::timelapse() const
{
    // Needs a player that has a time-lapse; neither pointer is checked.
    return *player->timelapse();
}

const ColorAdjustment& AdjustmentPanel::colorAdjustment() const
{
    return timelapse().colorAdjustment();
}

AdjustmentPanel::Index AdjustmentPanel::currentIndex() const
{
    return player->index();
}

void AdjustmentPanel::showFrame(Index index)
{
    FramePlayerRequest request = player->playerQueue().request();
    request.index = index;
    player->playerQueue().update(request);
}

void AdjustmentPanel::reloadHeader()
{
    restoreButton->setEnabled(canRestoreKeyframe());
    showHideButton->setEnabled(canShowHideKeyframe());
    previousKeyframeButton->setEnabled(hasPreviousKeyframe());
    nextKeyframeButton->setEnabled(hasNextKeyframe());
    reloadControls(currentIndex());
    // The button pictures what a click will do, not the present state: a hidden keyframe gets the
    // open eye. The accessible name follows the tooltip so that assistive tools announce the same
    // action.
    const bool hidden = isKeyframeHidden();
    showHideButton->setIcon(hidden ? showImage() : hideImage());
    const QString toolTip = TextLocalizer::localize(hidden ? QStringLiteral("AdjustmentShowKeyframeToolTip")
                                                           : QStringLiteral("AdjustmentHideKeyframeToolTip"));
    showHideButton->setToolTip(toolTip);
    showHideButton->setAccessibleName(toolTip);
}

void AdjustmentPanel::setExpanded(bool expanded)
{
    // Done before the early return below, because a click on the disclosure has already changed
    // its checked state and a reload must bring it back in line even when the height stays the
    // same.
    corvane::showChecked(*disclosureButton, expanded);
    disclosureButton->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    const int target = expanded ? settingsContent->sizeHint().height() : 0;
    // Compares with the last target, not the current height, so reloads arriving during the
    // animation do not restart it.
    if (target == targetSettingsHeight)
        return;
    targetSettingsHeight = target;
    heightAnimation->stop();
    if (!isVisible()) {
        settingsArea->setMaximumHeight(target);
        return;
    }
    // Starts from the height reached so far. If an opening to 90 is reversed at 40, the area
    // closes from 40 to 0 without a jump.
    heightAnimation->setStartValue(settingsArea->maximumHeight());
    heightAnimation->setEndValue(target);
    heightAnimation->start();
}

// Treats the switch as the single source for applyControls: the title and the disclosure first
// flip it, then the edition is written from it. With the switch off, a click on the title turns it
// on and applies that state.
void AdjustmentPanel::toggleKeyframe(QObject* sender)
{
    // The switch has already changed its own state when it sends.
    if (sender != keyframeSwitch)
        corvane::showChecked(*keyframeSwitch, !keyframeSwitch->isChecked());
    applyControls(currentIndex());
}

void AdjustmentPanel::performChange(QObject* sender)
{
    // A null sender, or one that is not a widget, passes this test and the change is applied.
    if (const auto* control = qobject_cast<const QWidget*>(sender); control && !control->isEnabled())
        return;
    applyControls(currentIndex());
}

void AdjustmentPanel::restoreKeyframe(QObject*)
{
    // The condition is checked again here because the method can be invoked without the button,
    // whose enabled state dates from the last reload. The three methods below do the same.
    if (canRestoreKeyframe())
        restoreCurrentKeyframe();
}

void AdjustmentPanel::showHideKeyFrame(QObject*)
{
    if (canShowHideKeyframe())
        toggleCurrentKeyframeVisibility();
}

void AdjustmentPanel::goToPreviousKeyFrame(QObject*)
{
    if (hasPreviousKeyframe())
        goToPreviousKeyframe();
}

void AdjustmentPanel::goToNextKeyFrame(QObject*)
{
    if (hasNextKeyframe())
        goToNextKeyframe();
}

void AdjustmentPanel::sliderTracking(corvane::TrackingSlider& slider)
{
    switch (slider.trackingState()) {
    case corvane::TrackingSlider::TrackingState::willStart:
        // The flag keeps begin and end paired: a second start without a stop opens no further
        // group. Value changes during the drag go through performChange while this group is open.
        if (!isDragGroupOpen) {
            timelapse().undoManager().beginUndoGrouping();
            isDragGroupOpen = true;
        }
        break;
    case corvane::TrackingSlider::TrackingState::isTracking:
        break;
    case corvane::TrackingSlider::TrackingState::didStop:
        endDragGroup();
        break;
    }
}

void AdjustmentPanel::endDragGroup()
{
    if (!isDragGroupOpen)
        return;
    // Cleared before the group ends, so a call that comes back here meanwhile finds nothing left
    // to close.
    isDragGroupOpen = false;
    timelapse().undoManager().endUndoGrouping();
}

void AdjustmentPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The time-lapse is looked up at each showing, so the panel follows the one the player holds
    // at that moment.
    followed.subscribe({{FramePlayerQueue::didChangeStateNotification(), player.get()},
                        {Timelapse::didChangeEditionNotification(), player->timelapse().get()}});
    // Nothing was followed while the panel was hidden, so edits and frame changes from that time
    // are picked up here.
    reloadHeader();
}

void AdjustmentPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A drag cut short by hiding still ends its undo step.
    endDragGroup();
    followed.unsubscribe();
}

} // namespace vellora
