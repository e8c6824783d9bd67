// The cell list as assistive technology sees it: a list of rows named "Cell 3 of 13" and
// "End", one of which is focused when the list has the focus, and none otherwise.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <map>

#include "widgets/cell_list_widget.h"

namespace torvel {
namespace {

// One row of the cell list as an accessible item without children. It holds only the list and the
// row index, so it reads its name, rectangle and state from the list on every query.
class TAccessibleRow : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  TAccessibleRow(TCellListWidget* list, int row) : list_(list), row_(row) {}

  int Row() const { return row_; }
  // The QPointer turns null once the list is destroyed, and an index at or past count() means the
  // row has since been removed. Either makes the row invalid; then text and rect come back empty
  // and state carries only invalid.
  bool isValid() const override { return list_ != nullptr && row_ < list_->count(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return list_ ? list_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(list_);
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  void setText(QAccessible::Text, const QString&) override {}

  QString text(QAccessible::Text kind) const override {
    // The name comes only from the list's RowName callback; with no callback set, or for any other
    // text kind, the row has no text.
    return kind == QAccessible::Name && isValid() && list_->RowName ? list_->RowName(row_)
                                                                    : QString();
  }
  QRect rect() const override {
    if (!isValid()) {
      return {};
    }
    const QRect area = list_->visualItemRect(list_->item(row_));
    return QRect(list_->viewport()->mapToGlobal(area.topLeft()), area.size());
  }
  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) {
      state.invalid = true;
      return state;
    }
    state.selectable = state.focusable = true;
    state.selected = list_->item(row_)->isSelected();
    // A current row counts as focused only while the list widget itself has the focus.
    state.focused = list_->hasFocus() && list_->currentRow() == row_;
    const QRect area = list_->visualItemRect(list_->item(row_));
    state.invisible = state.offscreen = !area.intersects(list_->viewport()->rect());
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override {
    if (name == pressAction() && isValid()) {
      list_->setCurrentRow(row_);  // as a click on the row
    }
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QPointer<TCellListWidget> list_;
  int row_;
};

class TAccessibleCellList : public QAccessibleWidget {
 public:
  explicit TAccessibleCellList(TCellListWidget* list)
      : QAccessibleWidget(list, QAccessible::List) {}
  // The cached row interfaces are registered with QAccessible, so they are released through it.
  ~TAccessibleCellList() override {
    for (const auto& [row, id] : rows_) {
      QAccessible::deleteAccessibleInterface(id);
    }
  }

  int childCount() const override { return List()->count(); }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= List()->count()) {
      return nullptr;
    }
    // Before the lookup, cached entries for indices at or past the current count are released; for
    // example, with 13 rows cached and 11 left, the entries for 11 and 12 go.
    ForgetRemovedRows();
    auto found = rows_.find(index);
    if (found == rows_.end()) {
      const QAccessible::Id id =
          QAccessible::registerAccessibleInterface(new TAccessibleRow(List(), index));
      found = rows_.emplace(index, id).first;
    }
    return QAccessible::accessibleInterface(found->second);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto* row = dynamic_cast<const TAccessibleRow*>(child);
    return row != nullptr && row->isValid() ? row->Row() : -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    // x and y are global screen coordinates, mapped into the viewport where indexAt looks them up;
    // a point on no row gives -1 and so null.
    const QPoint at = List()->viewport()->mapFromGlobal(QPoint(x, y));
    const int row = List()->indexAt(at).row();
    return row >= 0 ? child(row) : nullptr;
  }

 private:
  TCellListWidget* List() const { return static_cast<TCellListWidget*>(widget()); }
  // Rows go at the end only: the interfaces of rows past it are let go of.
  void ForgetRemovedRows() const {
    // lower_bound on the count finds the first cached index without a row; the map's key order
    // makes every later entry stale too.
    for (auto it = rows_.lower_bound(List()->count()); it != rows_.end();) {
      QAccessible::deleteAccessibleInterface(it->second);
      it = rows_.erase(it);
    }
  }

  // Mutable because the const child() creates and forgets entries; keys are row indices, values
  // the registered ids.
  mutable std::map<int, QAccessible::Id> rows_;
};

// Answers only for TCellListWidget objects; every other object gets null and so is not handled
// here.
QAccessibleInterface* AccessibleCellList(const QString&, QObject* object) {
  auto* list = qobject_cast<TCellListWidget*>(object);
  return list != nullptr ? new TAccessibleCellList(list) : nullptr;
}

}  // namespace

void InstallAccessibleCellList() {
  // A static local is initialised once, so the factory is installed on the first call only,
  // however many lists are built; the comma expression just gives the bool a value.
  static const bool installed = (QAccessible::installFactory(AccessibleCellList), true);
  Q_UNUSED(installed);
}

}  // namespace torvel
