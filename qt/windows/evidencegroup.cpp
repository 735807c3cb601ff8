/*
 * Builds the group of recording options and keeps it in step with an EvidenceSettings object that
 * it does not own. A check box writes its option, then render() works out again which controls are
 * enabled. The three limits have two paths: a finished number reaches the settings through
 * limitChanged, while the text being typed goes to limitTyped, which can only show a refusal. Both
 * end by leaving the settings as the source that render() reads, with rendering_ keeping its own
 * setValue and setChecked calls from counting as user changes.
 */
#include "qt/windows/evidencegroup.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

#include "control/evidencesettings.h"
#include "measure/steadysailing.h"

namespace halvane {

namespace {

// A spin box that keeps a number typed beyond its bounds as typed (the plain one drops the
// key that takes it out, so "999" reads as 9), to be refused in words; leaving the box then
// brings back the value it had.
template <typename Base>
class RefusingSpinBox : public Base {
 public:
  using Base::Base;

 protected:
  // Intermediate lets the text stand without making it a value. With a highest value of 50, "75"
  // is Invalid to the base class, reads as 75, lies outside and becomes Intermediate; "7x" is no
  // number and stays Invalid, so that key is still dropped.
  QValidator::State validate(QString &text, int &pos) const override {
    const QValidator::State state = Base::validate(text, pos);
    if (state != QValidator::Invalid) return state;
    bool number = false;
    // Read with the box's own locale, so that a decimal comma is understood where the box uses
    // one. The "this->" is needed because Base is a template parameter.
    const double value = this->locale().toDouble(text.trimmed(), &number);
    const bool outside = number && (value > this->maximum() || value < this->minimum());
    return outside ? QValidator::Intermediate : state;
  }
};

// QAbstractSpinBox has no maximum of its own, so the real kind of the box is looked up.
// RefusingSpinBox is found as well, since it derives from the class asked for; another kind of box
// would give 0.
double highest(const QAbstractSpinBox *box) {
  if (const auto *real = qobject_cast<const QDoubleSpinBox *>(box)) return real->maximum();
  if (const auto *whole = qobject_cast<const QSpinBox *>(box)) return whole->maximum();
  return 0;
}

QCheckBox *makeCheck(QWidget *parent, const char *name, const QString &caption,
                     const QString &hint) {
  auto *box = new QCheckBox(caption, parent);
  box->setObjectName(name);
  box->setToolTip(hint);
  return box;
}

}  // namespace

EvidenceGroup::EvidenceGroup(EvidenceSettings &evidence, std::function<void()> changed,
                             QWidget *parent)
    : QGroupBox("Trusted polar", parent), settings_(evidence), changed_(std::move(changed)) {
  setObjectName("evidenceGroup");
  CheckBoxPoints = makeCheck(this, "CheckBoxPoints", "Keep the points behind each cell",
                             "Every average that finds a cell is kept beside the polar, so "
                             "that the table and the graph can tell how many stand behind it");
  CheckBoxSteady = makeCheck(this, "CheckBoxSteady", "Steady sailing only",
                             "An average counts only when the boat held its course and speed "
                             "over it, and not just after a tack or a gybe");
  CheckBoxEstimate = makeCheck(this, "CheckBoxEstimate", "Cells estimated at their grid point",
                               "A cell takes the speed that the points around it give at its "
                               "wind speed and angle, instead of the single best point");

  EditTurnRate = new RefusingSpinBox<QDoubleSpinBox>(this);
  EditTurnRate->setObjectName("EditTurnRate");
  // setRange may move the value into the range and raise valueChanged. Nothing is connected yet,
  // so the settings are not touched by it.
  EditTurnRate->setRange(kLowestTurnRateLimit, kHighestTurnRateLimit);
  EditTurnRate->setSingleStep(0.5);
  EditTurnRate->setDecimals(1);
  EditSpeedSpread = new RefusingSpinBox<QSpinBox>(this);
  EditSpeedSpread->setObjectName("EditSpeedSpread");
  // This box holds whole numbers, so the bounds are cut to int; a bound with a fraction would lose
  // it here.
  EditSpeedSpread->setRange(static_cast<int>(kLowestSpeedSpreadLimit),
                            static_cast<int>(kHighestSpeedSpreadLimit));
  EditSettle = new RefusingSpinBox<QSpinBox>(this);
  EditSettle->setObjectName("EditSettle");
  // Zero is allowed: no time is then left out after a manoeuvre.
  EditSettle->setRange(0, kHighestSettleSeconds);

  // A limit is taken once typed whole (Enter or leaving the box), not at each key: "25" is
  // never taken as 2 on the way.
  for (QAbstractSpinBox *box :
       std::initializer_list<QAbstractSpinBox *>{EditTurnRate, EditSpeedSpread, EditSettle}) {
    box->setKeyboardTracking(false);
  }

  auto *limits = new QGridLayout;
  limits->setContentsMargins(20, 0, 0, 0);
  limits->addWidget(new QLabel("turning less than", this), 0, 0);
  limits->addWidget(EditTurnRate, 0, 1);
  limits->addWidget(new QLabel(QString::fromUtf8("\u00B0 a second"), this), 0, 2);
  limits->addWidget(new QLabel("boat speed within", this), 1, 0);
  limits->addWidget(EditSpeedSpread, 1, 1);
  limits->addWidget(new QLabel("% of its mean", this), 1, 2);
  limits->addWidget(new QLabel("left out after a manoeuvre", this), 2, 0);
  limits->addWidget(EditSettle, 2, 1);
  limits->addWidget(new QLabel("s", this), 2, 2);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(CheckBoxPoints);
  layout->addWidget(CheckBoxSteady);
  layout->addLayout(limits);
  limitRefusal = new QLabel(this);
  limitRefusal->setObjectName("limitRefusal");
  limitRefusal->setWordWrap(true);
  limitRefusal->setStyleSheet("color: #c00000");
  // Hidden until limitTyped has a refusal to show.
  limitRefusal->hide();
  layout->addWidget(limitRefusal);
  layout->addWidget(CheckBoxEstimate);

  // A reference to the settings object itself, so the handlers that capture it remain valid after
  // the constructor has returned.
  EvidenceSettings &settings = settings_;
  const auto option = [this, &settings](QCheckBox *box, EvidenceOption which) {
    connect(box, &QCheckBox::toggled, this, [this, &settings, which](bool checked) {
      if (rendering_) return;
      setEvidenceOption(settings, which, checked);
      // One option can decide whether other controls are enabled, as the limits are, so the whole
      // group is drawn again before changed_ runs.
      render();
      if (changed_) changed_();
    });
  };
  option(CheckBoxPoints, EvidenceOption::KeepPoints);
  option(CheckBoxSteady, EvidenceOption::SteadyOnly);
  option(CheckBoxEstimate, EvidenceOption::EstimateCells);
  // Runs with a complete value from the box. No render() follows, as the box already shows the
  // number and no other control depends on it.
  const auto limitChanged = [this, &settings](SteadyLimit which, double value) {
    if (rendering_) return;
    setSteadyLimit(settings, which, value);
    // An accepted new value clears the refusal. A box that falls back to the value it had raises
    // no valueChanged, so the line stays readable then.
    limitRefusal->hide();
    if (changed_) changed_();
  };
  // While a number beyond the bounds stands in the box, and after the box took its value
  // back, the line under the limits says so.
  const auto limitTyped = [this](QAbstractSpinBox *box, SteadyLimit which, const QString &text,
                                 double current) {
    if (rendering_) return;
    bool number = false;
    const double value = box->locale().toDouble(text.trimmed(), &number);
    // Only a number above the bounds: one below them may still be a beginning ("0" of "0.7").
    if (!number || value <= highest(box)) return;
    // The refusal is given the number, the text as typed and the limit in force, which is what the
    // box returns to.
    const std::string refusal =
        steadyLimitRefusal(which, value, text.trimmed().toStdString(), current);
    // Without wording there is nothing to show, and the line stays as it was.
    if (refusal.empty()) return;
    limitRefusal->setText(QString::fromStdString(refusal));
    limitRefusal->show();
  };
  // The text as typed, key by key (the boxes take their value only once it is typed whole).
  const auto watch = [this, limitTyped](QAbstractSpinBox *box, SteadyLimit which,
                                        std::function<double()> current) {
    // The line edit inside a spin box is not publicly accessible, so it is looked up among the
    // box's children; without one, the box merely goes without the live refusal.
    auto *edit = box->findChild<QLineEdit *>();
    if (edit == nullptr) return;
    // textEdited is raised by the user's typing and not by setText, so values set by render() or
    // the arrows do not come through here. limitTyped is captured by copy because it is local to
    // the constructor.
    connect(edit, &QLineEdit::textEdited, this,
            [box, which, current, limitTyped](const QString &text) {
              limitTyped(box, which, text, current());
            });
  };
  // The current limit is passed as a function and not as a number, so that each key press sees the
  // value in force at that moment.
  watch(EditTurnRate, SteadyLimit::TurnRate, [this] { return settings_.maxTurnRate; });
  watch(EditSpeedSpread, SteadyLimit::SpeedSpread, [this] { return settings_.maxSpeedSpread; });
  watch(EditSettle, SteadyLimit::SettleSeconds,
        [this] { return static_cast<double>(settings_.settleSeconds); });
  // Connected after the ranges are set and before the first render(), whose signals are held back
  // by rendering_.
  connect(EditTurnRate, &QDoubleSpinBox::valueChanged, this,
          [limitChanged](double value) { limitChanged(SteadyLimit::TurnRate, value); });
  connect(EditSpeedSpread, &QSpinBox::valueChanged, this,
          [limitChanged](int value) { limitChanged(SteadyLimit::SpeedSpread, value); });
  connect(EditSettle, &QSpinBox::valueChanged, this,
          [limitChanged](int value) { limitChanged(SteadyLimit::SettleSeconds, value); });
  render();
}

// The settings are only read here. The flag has to cover every setter below, as each can raise a
// signal that would otherwise write back and run changed_.
void EvidenceGroup::render() {
  rendering_ = true;
  const EvidenceSettings &settings = settings_;
  const EvidenceControls controls = evidenceControlsOf(settings);
  CheckBoxPoints->setChecked(controls.keepPoints);
  CheckBoxPoints->setEnabled(controls.keepPointsEnabled);
  CheckBoxSteady->setChecked(controls.steadyOnly);
  CheckBoxEstimate->setChecked(controls.estimateCells);
  EditTurnRate->setEnabled(controls.limitsEnabled);
  EditSpeedSpread->setEnabled(controls.limitsEnabled);
  EditSettle->setEnabled(controls.limitsEnabled);
  EditTurnRate->setValue(settings.maxTurnRate);
  // The box shows whole percents: a stored 12.6 appears as 13. The setting itself remains 12.6,
  // because the signal is ignored, until the user enters another number.
  EditSpeedSpread->setValue(static_cast<int>(std::lround(settings.maxSpeedSpread)));
  EditSettle->setValue(settings.settleSeconds);
  rendering_ = false;
}

}  // namespace halvane
