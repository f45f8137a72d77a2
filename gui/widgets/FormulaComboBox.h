// The formula box: an editable combo box whose open list works as a drop-down list
// does, showing in the box the preset that the keys highlight, so that Enter closes
// the list on it and Escape returns to the text the box held before.
#pragma once

#include <QComboBox>

namespace lumeran {

class FormulaComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit FormulaComboBox(QWidget* parent = nullptr);

    // Opens the list with the preset the box shows highlighted, or none when it shows
    // another text: Enter then keeps that text.
    void showPopup() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString textBeforeList_;
};

} // namespace lumeran
