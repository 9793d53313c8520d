#pragma once
#include <QWidget>

class Children;
class Dialogs;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The "Children" window, opened from Options: a parent adds the children
// who play (a name and a picture each), renames them, changes their
// picture and removes them (after asking). Below, the parent's lock.
class ChildrenWindow : public QWidget
{
    Q_OBJECT
public:
    ChildrenWindow(Children &children, Dialogs &dialogs, QWidget *parent = nullptr);

    QListWidget *list;           // the children, as added
    QLineEdit *nameBox;          // the name to add, or the chosen child's
    QButtonGroup *pictures;      // one button a picture, the id its place in childPictures()
    QPushButton *addButton;      // "Add"
    QPushButton *renameButton;   // "Rename"
    QPushButton *removeButton;   // "Remove..."
    QLabel *lockLabel;           // whether the lock is on
    QPushButton *lockButton;     // "Set the parent's lock..." or "Turn the lock off"
    QPushButton *closeButton;

    // Shows the children and the lock as they are now.
    void refresh(bool lockOn);

signals:
    // A child was added, renamed or given another picture.
    void changed();
    // The parent agreed that this child be removed.
    void removeConfirmed(const QString &id);
    // The lock button: set a number when the lock is off, turn it off when on.
    void lockRequested();

private:
    QString chosenId() const;
    QString chosenPicture() const;
    void showChosen();
    void updateButtons();
    void add();
    void rename();
    void askRemove();

    Children &m_children;
    Dialogs &m_dialogs;
    QLabel *m_why; // why the name typed cannot be added
};
