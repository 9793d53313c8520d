/*
 * Lets a parent edit the children through one list, a name box and a row of picture buttons. Each
 * row of the list carries a child's id, or an empty one for "A new child", and that id decides
 * whether an action concerns an existing child or a new one. refresh() rebuilds the rows,
 * showChosen() copies the chosen row into the name box and pictures, and updateButtons() then
 * settles what can be pressed. Adding, renaming and changing a picture are done here and end in
 * changed(); removing and the lock are only signalled, and show here at the next refresh().
 */
#include "app/children_window.h"

#include "app/child_pictures.h"
#include "app/children.h"
#include "app/controls.h"
#include "platform/services.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// In logical pixels: childIcon() is given the window's pixel ratio as well, to draw sharply on
// dense screens.
constexpr int kIconSize = 32;
} // namespace

ChildrenWindow::ChildrenWindow(Children &children, Dialogs &dialogs, QWidget *parent)
    : QWidget(parent, Qt::Dialog), m_children(children), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("ChildrenWindow"));
    setWindowTitle(tr("Children"));
    setColours(this, qColour(kIntroTextColour), qColour(kWindowBackColour));
    setAutoFillBackground(true);
    setFont(defaultControlFont());

    auto *heading = new QLabel(tr("The children who play, each with their own word list, choices and answers:"), this);
    heading->setWordWrap(true);
    list = new QListWidget(this);
    list->setObjectName(QStringLiteral("childrenList"));
    list->setIconSize(QSize(kIconSize, kIconSize));
    heading->setBuddy(list);
    auto *nameLabel = new QLabel(tr("Name:"), this);
    nameBox = new QLineEdit(this);
    nameBox->setObjectName(QStringLiteral("nameBox"));
    // The same limit as cleanName() has, so that a name is not cut short after it was typed.
    nameBox->setMaxLength(Children::kLongestName);
    nameLabel->setBuddy(nameBox);
    auto *pictureLabel = new QLabel(tr("Picture:"), this);
    pictures = new QButtonGroup(this);
    // Checking one button unchecks the others, and a click on the checked one leaves it checked.
    pictures->setExclusive(true);
    auto *pictureRow = new QHBoxLayout;
    pictureRow->addWidget(pictureLabel);
    for (int k = 0; k < int(childPictures().size()); ++k) {
        const ChildPicture &p = childPictures()[size_t(k)];
        auto *button = new QToolButton(this);
        button->setObjectName(QStringLiteral("picture_") + p.name);
        button->setCheckable(true);
        button->setIcon(childIcon(p.name, kIconSize, devicePixelRatioF()));
        button->setIconSize(QSize(kIconSize, kIconSize));
        const QString caption = childPictureCaption(p.name);
        button->setToolTip(caption);
        // The button shows only an icon, so the caption is all a screen reader has to say for it.
        button->setAccessibleName(caption);
        // The id is the picture's place in childPictures(); chosenPicture() and showChosen() count
        // on it.
        pictures->addButton(button, k);
        pictureRow->addWidget(button);
    }
    pictures->button(0)->setChecked(true);
    pictureRow->addStretch(1);
    addButton = new QPushButton(tr("Add"), this);
    renameButton = new QPushButton(tr("Rename"), this);
    removeButton = new QPushButton(tr("Remove..."), this);
    m_why = new QLabel(this);
    m_why->setObjectName(QStringLiteral("whyNotLabel"));
    lockLabel = new QLabel(this);
    lockLabel->setObjectName(QStringLiteral("lockLabel"));
    lockLabel->setWordWrap(true);
    lockButton = new QPushButton(this);
    lockButton->setObjectName(QStringLiteral("lockButton"));
    closeButton = new QPushButton(tr("Close"), this);

    auto *name = new QHBoxLayout;
    name->addWidget(nameLabel);
    name->addWidget(nameBox, 1);
    auto *edit = new QHBoxLayout;
    edit->addWidget(addButton);
    edit->addWidget(renameButton);
    edit->addWidget(removeButton);
    edit->addStretch(1);
    auto *lock = new QHBoxLayout;
    lock->addWidget(lockLabel, 1);
    lock->addWidget(lockButton);
    auto *foot = new QHBoxLayout;
    foot->addStretch(1);
    foot->addWidget(closeButton);
    auto *all = new QVBoxLayout(this);
    all->addWidget(heading);
    all->addWidget(list, 1);
    all->addLayout(name);
    all->addLayout(pictureRow);
    all->addWidget(m_why);
    all->addLayout(edit);
    all->addSpacing(fontMetrics().height());
    all->addLayout(lock);
    all->addLayout(foot);

    connect(list, &QListWidget::currentRowChanged, this, [this] { showChosen(); });
    connect(nameBox, &QLineEdit::textChanged, this, [this] { updateButtons(); });
    // Return adds a new name, or renames the chosen child.
    connect(nameBox, &QLineEdit::returnPressed, this, [this] {
        // The two are never enabled together: Add needs the "A new child" row, Rename a child's.
        if (addButton->isEnabled())
            add();
        else if (renameButton->isEnabled())
            rename();
    });
    // idClicked comes from clicks only. showChosen() checks buttons from code, which must not
    // count as a parent's choice.
    connect(pictures, &QButtonGroup::idClicked, this, [this] {
        // A chosen child takes the picture at once; otherwise it is the new child's.
        const QString id = chosenId();
        if (id.isEmpty())
            return;
        // A name typed and not yet applied with Rename stays in the box.
        const QString typed = nameBox->text();
        m_children.setPicture(id, chosenPicture());
        // This ends in showChosen(), which writes the stored name over the box; hence the copy
        // taken above.
        refresh(lockButton->property("lockOn").toBool());
        nameBox->setText(typed);
        emit changed();
    });
    connect(addButton, &QPushButton::clicked, this, [this] { add(); });
    connect(renameButton, &QPushButton::clicked, this, [this] { rename(); });
    connect(removeButton, &QPushButton::clicked, this, [this] { askRemove(); });
    connect(lockButton, &QPushButton::clicked, this, &ChildrenWindow::lockRequested);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    // Fills the list and sets the buttons for the first time. The lock shows as off until
    // refresh() is called with its real state.
    refresh(false);
}

void ChildrenWindow::refresh(bool lockOn)
{
    // Taken before the list is cleared, as clearing loses the current row.
    const QString chosen = chosenId();
    {
        // Without this, clearing and refilling would run showChosen() on a half-built list. It is
        // called once by hand at the end instead.
        const QSignalBlocker quiet(list);
        list->clear();
        for (const Child &c : m_children.all()) {
            auto *item = new QListWidgetItem(childIcon(c.picture, kIconSize, devicePixelRatioF()), c.name, list);
            // The id ties the row to its child, so nothing depends on row numbers or on names,
            // which can change.
            item->setData(Qt::UserRole, c.id);
            item->setToolTip(childPictureCaption(c.picture));
            if (c.id == chosen)
                list->setCurrentItem(item);
        }
        // Last, the way to add one: chosen when the window opens, so that a
        // name typed at once is a new child's.
        if (int(m_children.all().size()) < Children::kMost) {
            auto *fresh = new QListWidgetItem(tr("A new child"), list);
            fresh->setData(Qt::UserRole, QString());
            QFont italic = fresh->font();
            italic.setItalic(true);
            fresh->setFont(italic);
        }
        // Reached when "A new child" was chosen, or a child since removed. The last row is "A new
        // child", or the last child when the list is full.
        if (!list->currentItem() && list->count() > 0)
            list->setCurrentRow(list->count() - 1);
    }
    // The button remembers the state, so that the window's own calls of refresh() can pass it on
    // unchanged.
    lockButton->setProperty("lockOn", lockOn);
    lockLabel->setText(lockOn ? tr("The parent's lock is on: its number is asked before Options, Children, "
                                   "Change Word List, \"*\" and Q.")
                              : tr("The parent's lock is off."));
    lockButton->setText(lockOn ? tr("Turn the lock off") : tr("Set the parent's lock..."));
    showChosen();
}

QString ChildrenWindow::chosenId() const
{
    const QListWidgetItem *item = list->currentItem();
    // Empty both for "A new child" and when no row is current.
    return item ? item->data(Qt::UserRole).toString() : QString();
}

QString ChildrenWindow::chosenPicture() const
{
    const int k = pictures->checkedId();
    return k >= 0 ? childPictures()[size_t(k)].name : childPictures().front().name;
}

void ChildrenWindow::showChosen()
{
    // Null for the empty id, since no child has one.
    const Child *c = m_children.find(chosenId());
    nameBox->setText(c ? c->name : QString());
    // A new child gets the first picture no child has yet.
    QString picture = c ? c->picture : QString();
    // With a star and a heart already given, the sun is offered. There can be more children than
    // pictures: once all are in use, `picture` stays empty and the buttons are left as they were.
    for (int k = 0; picture.isEmpty() && k < int(childPictures().size()); ++k) {
        const QString name = childPictures()[size_t(k)].name;
        const auto &all = m_children.all();
        if (std::none_of(all.begin(), all.end(), [&](const Child &other) { return other.picture == name; }))
            picture = name;
    }
    for (int k = 0; k < int(childPictures().size()); ++k)
        if (childPictures()[size_t(k)].name == picture)
            pictures->button(k)->setChecked(true);
    // Needed although the name box calls it too: setting the text it already holds sends no
    // signal, and the chosen row may be another.
    updateButtons();
}

void ChildrenWindow::updateButtons()
{
    const QString id = chosenId();
    const QString typed = nameBox->text();
    const Child *chosen = m_children.find(id);
    const bool full = int(m_children.all().size()) >= Children::kMost;
    // A full list is the first reason given, whatever the name.
    const QString why = full ? tr("There can be at most %1 children.").arg(Children::kMost)
                             : m_children.whyNotName(typed);
    // Compared after cleaning, so "Anna" with a space behind it is still the same name and Rename
    // stays off.
    const bool sameName = chosen && Children::cleanName(typed) == chosen->name;
    addButton->setEnabled(!chosen && why.isEmpty());
    // The chosen child's own name is left out of the comparison, so that a change of capitals
    // alone can be applied.
    const QString whyNotRename = m_children.whyNotName(typed, id);
    renameButton->setEnabled(chosen && !sameName && whyNotRename.isEmpty());
    removeButton->setEnabled(chosen != nullptr);
    // Said only once something is typed: an empty box is how the window opens.
    m_why->setText(typed.trimmed().isEmpty() || sameName ? QString() : chosen ? whyNotRename : why);
}

void ChildrenWindow::add()
{
    // When the child is refused, the id is empty and the text stays in the box to be corrected.
    const QString id = m_children.add(nameBox->text(), chosenPicture());
    if (id.isEmpty())
        return;
    nameBox->clear();
    // "A new child" is still the chosen row here, and refresh() would stay on it; the loop below
    // moves to the new child, and that change of row fills the box and pictures.
    refresh(lockButton->property("lockOn").toBool());
    // The new child chosen, so that their picture can be changed at once.
    for (int r = 0; r < list->count(); ++r)
        if (list->item(r)->data(Qt::UserRole).toString() == id)
            list->setCurrentRow(r);
    emit changed();
}

void ChildrenWindow::rename()
{
    if (!m_children.rename(chosenId(), nameBox->text()))
        return;
    // The child stays chosen by id, and the box now shows the name as it was cleaned.
    refresh(lockButton->property("lockOn").toBool());
    emit changed();
}

void ChildrenWindow::askRemove()
{
    const Child *c = m_children.find(chosenId());
    if (!c)
        return;
    // A copy, because `c` points into the list of children, which may have changed by the time the
    // question is answered.
    const QString id = c->id;
    // The window may be gone before the answer comes; the pointer is then null and the answer is
    // dropped.
    QPointer<ChildrenWindow> self(this);
    m_dialogs.askThen(this,
                      tr("Remove %1? Their answers are not deleted: they are kept aside in the folder "
                         "\"removed children\".")
                          .arg(c->name),
                      [self, id](bool yes) {
                          // The child is still in the list at this point: whoever receives the
                          // signal removes it.
                          if (self && yes)
                              emit self->removeConfirmed(id);
                      });
}
