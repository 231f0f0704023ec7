// The four dialogs on Qt's offscreen platform, driven through their real
// widgets against device simulators behind veth pairs in network
// namespaces the test makes (inside a namespace of its own).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>

#include "automation/object_factory.h"
#include "host/inodeaddr_intf.h"
#include "nodeaddr/messages.h"
#include "nodeaddr/sim/network_fixture.h"
#include "nodeaddr/ui/ctl500_dialog.h"
#include "nodeaddr/ui/mac_list_dialog.h"
#include "nodeaddr/ui/pwx_dialog.h"
#include "testing/find_widget.h"
#include "testing/modal_dialogs.h"
#include "testing/qt_application.h"

namespace nodeaddr {
namespace {

using base::Process;
using testkit::FindWidget;
using testkit::Screenshot;

// An address is a number with its first octet in the top byte: 0x0A is 10 and 0x4D is 77, so
// 0x0A4D0101 has 77 second and 1 in both last places.
const Adapter kFirst{"na0", 0x0A4D0001};   // 10.77.0.1
const Adapter kSecond{"na1", 0x0A4D0101};  // 10.77.1.1

class DialogTest : public testnet::NetworkFixture {
 protected:
  // Hides the fixture's function of the same name, so the fixture's own setup runs only because it
  // is called here.
  static void SetUpTestSuite() {
    NetworkFixture::SetUpTestSuite();
    testkit::EnsureQtApplication("nodeaddr_ui_test");
  }

  // Puts the simulator behind the first adapter, which leaves the second one silent for the
  // timeout test.
  static std::unique_ptr<Process> Simulator(std::vector<std::string> args) {
    return NetworkFixture::Simulator(*first_, std::move(args));
  }

  // Processes events until `done` or a few seconds have passed.
  static bool WaitFor(const std::function<bool()>& done, int ms = 4000) {
    // Sleeping would not do: the dialogs' sockets and timers are served by this thread's event
    // loop, which has to keep turning while the test waits.
    return QTest::qWaitFor(done, ms);
  }

  static QString Status(QWidget* dialog) {
    return FindWidget<QLabel>(dialog, "statusLabel")->text();
  }
  // Looks the expected text up by message id, so a test checks which message is shown and not its
  // wording.
  static QString Q(int id, int n = 0) { return QString::fromStdString(Message(id, n)); }
};

TEST_F(DialogTest, K40ListsChangesAndEndsWithOk) {
  auto sim = Simulator({"k40", "--count", "2", "--reply", "broadcast", "--dhcp"});
  CNodeAddrDlg_K40 dialog({kFirst, kSecond});
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "K40-K46-K48 Ethernet Cfg - 1.3.3.0");
  EXPECT_EQ(dialog.findChild<QCheckBox*>("bootpCheck"), nullptr);  // K40 devices have none
  auto* list = FindWidget<QListWidget>(&dialog, "deviceList");
  // No button is pressed first: the constructor opened the session, which already asked for
  // devices.
  ASSERT_TRUE(WaitFor([&] { return list->count() == 2; }));
  EXPECT_EQ(list->item(1)->text(), "00:11:22:33:44:02");
  EXPECT_TRUE(FindWidget<QComboBox>(&dialog, "interfaceCombo")->isEnabled());

  // A row set from code still signals the change, as only ShowItems blocks it, so this acts like
  // the user's choice and fills the boxes before returning.
  list->setCurrentRow(1);
  auto* ip = FindWidget<QLineEdit>(&dialog, "ipEdit");
  EXPECT_EQ(ip->text(), "10.77.0.101");
  EXPECT_TRUE(FindWidget<QCheckBox>(&dialog, "dhcpCheck")->isChecked());
  Screenshot(&dialog, "nodeaddr_k40");

  // clear() does not raise textEdited but the typed keys do, so the session learns the new address
  // from the keys.
  ip->clear();
  QTest::keyClicks(ip, "10.77.0.300");
  // The last octet 300 is over 255, so the session refuses it and the message is there without any
  // wait.
  QTest::mouseClick(FindWidget<QPushButton>(&dialog, "applyButton"), Qt::LeftButton);
  EXPECT_EQ(Status(&dialog), Q(kIpSyntaxError));
  ip->clear();
  QTest::keyClicks(ip, "10.77.0.42");
  QTest::mouseClick(FindWidget<QCheckBox>(&dialog, "dhcpCheck"), Qt::LeftButton);
  QTest::mouseClick(FindWidget<QPushButton>(&dialog, "applyButton"), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return Status(&dialog) == Q(kConfigurationChanged); }));

  // Asking the devices again shows that the new address and the cleared DHCP option reached the
  // device and are not just the dialog's memory.
  QTest::mouseClick(FindWidget<QPushButton>(&dialog, "refreshButton"), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return list->count() == 2; }));
  list->setCurrentRow(1);
  EXPECT_EQ(ip->text(), "10.77.0.42");
  EXPECT_FALSE(FindWidget<QCheckBox>(&dialog, "dhcpCheck")->isChecked());

  // Return goes through keyPressEvent to AcceptIfAllowed. The dialog object outlives its closing,
  // so ip() can still be read.
  QTest::keyClick(&dialog, Qt::Key_Return);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.ip(), "10.77.0.42");
}

TEST_F(DialogTest, QteOptionsAndTimeout) {
  auto sim = Simulator({"qte", "--bootp"});
  CNodeAddrDlg_QTE dialog({kFirst, kSecond});
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Set IP for QTE-EthernetIP - 1.3.3.0");
  auto* list = FindWidget<QListWidget>(&dialog, "deviceList");
  ASSERT_TRUE(WaitFor([&] { return list->count() == 1; }));
  list->setCurrentRow(0);
  auto* bootp = FindWidget<QCheckBox>(&dialog, "bootpCheck");
  auto* dhcp = FindWidget<QCheckBox>(&dialog, "dhcpCheck");
  EXPECT_TRUE(bootp->isChecked());
  QTest::mouseClick(dhcp, Qt::LeftButton);  // BOOTP is ticked: DHCP stays clear
  EXPECT_FALSE(dhcp->isChecked());
  // The order matters: with BOOTP cleared first, the same DHCP click is now accepted.
  QTest::mouseClick(bootp, Qt::LeftButton);
  QTest::mouseClick(dhcp, Qt::LeftButton);
  EXPECT_TRUE(dhcp->isChecked());
  EXPECT_FALSE(bootp->isChecked());
  Screenshot(&dialog, "nodeaddr_qte");

  // Nothing answers on the second adapter.
  FindWidget<QComboBox>(&dialog, "interfaceCombo")->setCurrentIndex(1);
  QTest::mouseClick(FindWidget<QPushButton>(&dialog, "refreshButton"), Qt::LeftButton);
  // These states are checked without a wait because Apply redraws before the click returns; the
  // adapter box stays locked while the request is pending.
  EXPECT_FALSE(FindWidget<QComboBox>(&dialog, "interfaceCombo")->isEnabled());
  EXPECT_EQ(list->count(), 0);
  // Only the reply timer ends this request, so the wait is 5000 ms instead of the default 4000.
  ASSERT_TRUE(WaitFor([&] { return Status(&dialog) == Q(kTimeoutError); }, 5000));
  EXPECT_TRUE(FindWidget<QComboBox>(&dialog, "interfaceCombo")->isEnabled());

  QTest::keyClick(&dialog, Qt::Key_Return);  // no IP: the dialog stays
  EXPECT_EQ(Status(&dialog), Q(kNoNodeSelected));
  EXPECT_TRUE(dialog.isVisible());
}

TEST_F(DialogTest, Ctl500ChangesAndEnterCancels) {
  // Node 3 with a count of 2 gives nodes 3 and 4 at consecutive addresses, so row 1 is node 4 and
  // its address ends in 31.
  auto sim = Simulator({"ctl500", "--node", "3", "--count", "2", "--ip", "10.77.0.30"});
  CNodeAddrDlg_ctl500 dialog({kFirst});
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Set IP for CTL500/ETX200/OKTA_20-40 - 1.3.3.0");
  auto* list = FindWidget<QListWidget>(&dialog, "deviceList");
  ASSERT_TRUE(WaitFor([&] { return list->count() == 2; }));
  EXPECT_EQ(list->item(0)->text(), "Node 3");
  list->setCurrentRow(1);
  auto* ip = FindWidget<QLineEdit>(&dialog, "ipEdit");
  EXPECT_EQ(ip->text(), "10.77.0.31");
  Screenshot(&dialog, "nodeaddr_ctl500");
  ip->clear();
  QTest::keyClicks(ip, "10.77.0.44");
  QTest::mouseClick(FindWidget<QPushButton>(&dialog, "applyButton"), Qt::LeftButton);
  // The count is tested first because item(1) is null while the list has fewer than two rows.
  ASSERT_TRUE(
      WaitFor([&] { return list->count() == 2 && list->item(1)->text() == "Node 4 CFG OK"; }));
  EXPECT_EQ(Status(&dialog), "");
  list->setCurrentRow(1);
  EXPECT_FALSE(FindWidget<QPushButton>(&dialog, "applyButton")->isEnabled());

  QTest::keyClick(&dialog, Qt::Key_Return);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_FALSE(dialog.isVisible());
}

TEST_F(DialogTest, PwxGetAndOk) {
  auto sim = Simulator({"pwx", "--node", "7", "--ip", "10.77.0.70"});
  CNodeAddrDlg_pwx dialog({kFirst}, "7");
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Set IP for Flexon/PWX4 - 1.3.3.0");
  EXPECT_EQ(FindWidget<QLineEdit>(&dialog, "nodeEdit")->text(), "7");
  EXPECT_FALSE(FindWidget<QLineEdit>(&dialog, "macEdit")->isEnabled());
  QTest::keyClick(&dialog, Qt::Key_Return);  // OK with no IP stays
  EXPECT_EQ(Status(&dialog), Q(kNoNodeSelected));

  QTest::mouseClick(FindWidget<QPushButton>(&dialog, "getButton"), Qt::LeftButton);
  // A request under way locks the button until the answer comes.
  EXPECT_FALSE(FindWidget<QPushButton>(&dialog, "setButton")->isEnabled());
  ASSERT_TRUE(WaitFor([&] { return Status(&dialog) == Q(kConfigurationRead); }));
  EXPECT_EQ(FindWidget<QLineEdit>(&dialog, "ipEdit")->text(), "10.77.0.70");
  EXPECT_EQ(FindWidget<QLineEdit>(&dialog, "macEdit")->text(), "00-11-22-33-44-01");
  EXPECT_EQ(FindWidget<QLineEdit>(&dialog, "firmwareEdit")->text(), "17");
  EXPECT_TRUE(FindWidget<QPushButton>(&dialog, "setButton")->isEnabled());
  Screenshot(&dialog, "nodeaddr_pwx");

  auto* node = FindWidget<QLineEdit>(&dialog, "nodeEdit");
  node->clear();
  QTest::keyClicks(node, "1x00");  // digits only
  EXPECT_EQ(node->text(), "100");
  QTest::mouseClick(FindWidget<QPushButton>(&dialog, "getButton"), Qt::LeftButton);
  EXPECT_EQ(Status(&dialog), Q(kInvalidNodeNumber));

  // The refused Get left the address read earlier in place, so OK has one to return.
  QTest::mouseClick(FindWidget<QPushButton>(&dialog, "okButton"), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.ip(), "10.77.0.70");
}

TEST_F(DialogTest, NoAdapter) {
  CNodeAddrDlg_K40 dialog({});
  // Without an adapter the title keeps the form's text and gets no suffix.
  EXPECT_EQ(dialog.windowTitle(), "K40-K46-K48 Ethernet Cfg");
  QTest::mouseClick(FindWidget<QPushButton>(&dialog, "refreshButton"), Qt::LeftButton);
  EXPECT_EQ(Status(&dialog), Q(kInvalidNetwork));
}

// The shared library by ProgID, as a host loads it: its dialogs are modal,
// so a timer plays the user.
TEST_F(DialogTest, SharedLibraryShowsTheDialogs) {
  const automation::CreatedObject created =
      automation::CreateObject(NODEADDR_LIBRARY, kNodeAddrProgId);
  ASSERT_TRUE(created) << created.Message();
  const automation::DispatchPtr& object = created.object;
  auto* typed = dynamic_cast<INodeAddrIntf*>(object.get());
  ASSERT_TRUE(typed);

  QTimer::singleShot(300, [] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_TRUE(dialog);
    auto* node = dialog->findChild<QLineEdit*>("nodeEdit");
    EXPECT_EQ(node->text(), "12");
    QTest::keyClicks(dialog->findChild<QLineEdit*>("ipEdit"), "10.1.2.3");
    QTest::keyClick(dialog, Qt::Key_Return);
  });
  EXPECT_EQ(typed->NodeAddr_pwx(12), "10.1.2.3");

  QTimer::singleShot(300,
                     [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
  automation::CallResult cancelled = object->Call("NodeAddr_QTE");
  ASSERT_TRUE(cancelled) << cancelled.description;
  EXPECT_TRUE(cancelled.value.IsEmpty());
}

}  // namespace
}  // namespace nodeaddr
