/*
 * Tests firing a CVeskMenuEventList with FireMenuEvents, and the runtime type records of menu
 * classes. Receiver is a bound callback target that logs each call and can, from inside that call,
 * append an event to the list or remove its own entry, so the tests change the list while it
 * fires. LogCall is a plain callback whose target is the log itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/CVeskMenuEvent.h"
#include "menu/CVeskMenuWindow.h"
#include "menu/animation/CVeskMenuAnimation.h"
#include "menu/animation/CVeskMenuAnimationManager.h"
#include "menu/animation/CVeskMenuAnimationNameRef.h"

namespace {

// A receiver that logs each call with its sender and may change the list it is called from.
struct Receiver {
    // Logs the receiver's name with the sender's name, or with - when the sender is null.
    void OnEvent(CVeskMenuNode* pkSender) {
        m_kLog.push_back(m_kName + (pkSender ? ":" + std::string(pkSender->GetName().GetText()) : ":-"));
        if (m_pkAppendTo) {
            CVeskMenuEventList* pkList = m_pkAppendTo;
            // Cleared before Add, so the append happens on the first call only.
            m_pkAppendTo = nullptr;
            pkList->Add(CVeskMenuEvent::Bind<Receiver, &Receiver::OnEvent>(m_pkAppended));
        }
        if (m_pkRemoveFrom) {
            // The list holds the only reference; the firing pass keeps the event alive past this.
            m_pkRemoveFrom->RemoveAt(0);
            m_pkRemoveFrom = nullptr;
            // std::to_string on the bool gives 1 when the removed event still points at this
            // receiver.
            m_kLog.push_back(m_kName + " still has its target " + std::to_string(m_pkSelf->GetTarget() == this));
        }
    }

    std::string m_kName;
    // A reference member, so receivers are brace-initialized with a name and the shared log.
    std::vector<std::string>& m_kLog;
    CVeskMenuEventList* m_pkAppendTo = nullptr;
    Receiver* m_pkAppended = nullptr;
    CVeskMenuEventList* m_pkRemoveFrom = nullptr;
    CVeskMenuEvent* m_pkSelf = nullptr;
};

void LogCall(void* pTarget, CVeskMenuNode*) { static_cast<std::vector<std::string>*>(pTarget)->push_back("plain"); }

}  // namespace

TEST(MenuEvent, EventsWithoutTargetOrCallbackAreSkippedAndTheOthersRunInOrder) {
    std::vector<std::string> kLog;
    Receiver kFirst{"first", kLog};
    Receiver kSecond{"second", kLog};
    CVeskMenuNode kSender("Sender", nullptr);
    CVeskMenuEventList kList;
    // An empty list fires nothing.
    FireMenuEvents(kList, &kSender);
    EXPECT_TRUE(kLog.empty());

    // A null target with a callback, a target without a callback and a null event pointer are all
    // skipped. Only the two bound receivers and the complete plain event log, in list order.
    kList.Add(new CVeskMenuEvent(nullptr, LogCall));
    kList.Add(CVeskMenuEvent::Bind<Receiver, &Receiver::OnEvent>(&kFirst));
    kList.Add(new CVeskMenuEvent(&kLog, nullptr));
    kList.Add(new CVeskMenuEvent(&kLog, LogCall));
    kList.Add(CVeskRCPtr<CVeskMenuEvent>());
    kList.Add(CVeskMenuEvent::Bind<Receiver, &Receiver::OnEvent>(&kSecond));
    FireMenuEvents(kList, &kSender);
    EXPECT_EQ(kLog, (std::vector<std::string>{"first:Sender", "plain", "second:Sender"}));
}

TEST(MenuEvent, AnEventAddedWhileFiringRunsInTheSamePass) {
    std::vector<std::string> kLog;
    Receiver kLate{"late", kLog};
    Receiver kAdder{"adder", kLog};
    CVeskMenuEventList kList;
    kAdder.m_pkAppendTo = &kList;
    kAdder.m_pkAppended = &kLate;
    kList.Add(CVeskMenuEvent::Bind<Receiver, &Receiver::OnEvent>(&kAdder));
    FireMenuEvents(kList, nullptr);
    // late is appended during adder's call and still runs in the same pass.
    EXPECT_EQ(kLog, (std::vector<std::string>{"adder:-", "late:-"}));
    EXPECT_EQ(kList.GetCount(), 2);
}

TEST(MenuEvent, AnEventThatRemovesItselfLivesUntilItsCallReturns) {
    std::vector<std::string> kLog;
    Receiver kLeaver{"leaver", kLog};
    CVeskMenuEventList kList;
    CVeskMenuEvent* pkEvent = CVeskMenuEvent::Bind<Receiver, &Receiver::OnEvent>(&kLeaver);
    kList.Add(pkEvent);
    kLeaver.m_pkRemoveFrom = &kList;
    kLeaver.m_pkSelf = pkEvent;
    FireMenuEvents(kList, nullptr);
    EXPECT_EQ(kLog, (std::vector<std::string>{"leaver:-", "leaver still has its target 1"}));
    // The removal stands once firing ends.
    EXPECT_EQ(kList.GetCount(), 0);
}

TEST(MenuClassRecords, RecordsNameTheirBasesAndTheSmallObjectsAnswerTheMenuObjectsRecord) {
    CVeskMenuWindow kWindow("Window", nullptr);
    EXPECT_STREQ(kWindow.GetRuntimeType()->GetName(), "CVeskMenuWindow");
    // IsKindOf walks up the bases: a window is a control and a node, but a control is not a
    // window, and CVeskMenuNode has no base record.
    EXPECT_TRUE(kWindow.IsKindOf(&CVeskMenuControl::ms_RTTI));
    EXPECT_TRUE(kWindow.IsKindOf(&CVeskMenuNode::ms_RTTI));
    CVeskMenuControl kControl("Control", nullptr);
    EXPECT_FALSE(kControl.IsKindOf(&CVeskMenuWindow::ms_RTTI));
    EXPECT_EQ(CVeskMenuNode::ms_RTTI.GetBaseType(), nullptr);

    // Built with a null target and callback only to read its type record; it is never fired.
    const CVeskRCPtr<CVeskMenuEvent> spEvent = new CVeskMenuEvent(nullptr, nullptr);
    EXPECT_EQ(spEvent->GetRuntimeType(), &CVeskMenuEvent::ms_RTTI);
    EXPECT_TRUE(spEvent->IsKindOf(&CVeskMenuObject::ms_RTTI));
    const CVeskRCPtr<CVeskMenuAnimation> spAnimation = new CVeskMenuAnimation("A", 0, 1, 0.0f);
    const CVeskRCPtr<CVeskMenuAnimationNameRef> spRef = new CVeskMenuAnimationNameRef("A", false, false, false);
    // These three report the CVeskMenuObject record itself as their runtime type, unlike the
    // event, which has a record of its own.
    for (const CVeskMenuObject* pkObject : {static_cast<const CVeskMenuObject*>(spAnimation.Get()),
                                            static_cast<const CVeskMenuObject*>(spRef.Get()),
                                            static_cast<const CVeskMenuObject*>(kWindow.GetAnimationManager())}) {
        EXPECT_EQ(pkObject->GetRuntimeType(), &CVeskMenuObject::ms_RTTI);
    }
}
