/*
 * Checks how a component's state spreads along its links and what a component reports about its
 * parents and packages. Most tests build a small graph, set the state of one component and read
 * the states of the others. Selecting travels to the parents, which are what a component needs;
 * deselecting travels to the subs, which need it. The states for not found, not supported and
 * missing are final: they neither change nor pass anything on.
 */
#include "catalogue/dx_component.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace quaystone {
namespace {

using testing::TempDir;
using testing::WriteFile;

// Components linked by hand as the list building links them: Need(a, b)
// makes a need b.
class ComponentGraph {
 public:
  // Profile and component are held by pointer, so the references given out stay valid while the
  // vectors grow. A new component starts as dxcsInstall, so the state is set here, before any link
  // exists to pass it on.
  TDxComponent& Add(TDxComponentState state = dxcsNotInstall) {
    profiles_.push_back(std::make_unique<TDxComponentProfile>());
    components_.push_back(std::make_unique<TDxComponent>(*profiles_.back()));
    TDxComponent& component = *components_.back();
    component.SetState(state);
    return component;
  }
  // Both directions are recorded, as a state can travel either way: parent is what sub needs.
  static void Need(TDxComponent& sub, TDxComponent& parent) {
    sub.ParentComponents().push_back(&parent);
    parent.SubComponents().push_back(&sub);
  }

 private:
  std::vector<std::unique_ptr<TDxComponentProfile>> profiles_;
  // Declared after the profiles and so destroyed before them, because each component refers to its
  // profile.
  std::vector<std::unique_ptr<TDxComponent>> components_;
};

TEST(DxComponentTest, NewComponentIsSelectedAndEmpty) {
  TDxComponentProfile profile;
  profile.SetComponentName("ExpressBars");
  const TDxComponent component(profile);
  EXPECT_EQ(&component.Profile(), &profile);
  EXPECT_EQ(component.State(), dxcsInstall);
  EXPECT_TRUE(component.Packages().empty());
  EXPECT_EQ(component.GetExistsPackageCount(), 0);
  EXPECT_FALSE(component.IsMissingDependents());
}

TEST(DxComponentTest, SelectingPullsInWhatIsNeededAndDeselectingDropsWhatNeedsIt) {
  ComponentGraph graph;
  TDxComponent& a = graph.Add();
  TDxComponent& b = graph.Add();
  TDxComponent& c = graph.Add();
  ComponentGraph::Need(a, b);
  ComponentGraph::Need(b, c);

  a.SetState(dxcsInstall);
  EXPECT_EQ(b.State(), dxcsInstall);
  EXPECT_EQ(c.State(), dxcsInstall);

  c.SetState(dxcsNotInstall);
  EXPECT_EQ(b.State(), dxcsNotInstall);
  EXPECT_EQ(a.State(), dxcsNotInstall);

  // Selecting c does not bring back b, which was dropped along with it: selecting goes only
  // towards what is needed.
  c.SetState(dxcsInstall);
  EXPECT_EQ(b.State(), dxcsNotInstall);
  a.SetState(dxcsInstall);
  // Nothing needs a, so dropping it leaves b and c selected.
  a.SetState(dxcsNotInstall);
  EXPECT_EQ(b.State(), dxcsInstall);
  EXPECT_EQ(c.State(), dxcsInstall);
}

TEST(DxComponentTest, FinalStatesNeitherChangeNorPassOn) {
  ComponentGraph graph;
  TDxComponent& a = graph.Add();
  TDxComponent& not_found = graph.Add(dxcsNotFound);
  TDxComponent& beyond = graph.Add();
  ComponentGraph::Need(a, not_found);
  // The only way from a to beyond leads through not_found, so beyond staying unselected shows that
  // the walk stops there.
  ComponentGraph::Need(not_found, beyond);

  a.SetState(dxcsInstall);
  EXPECT_EQ(a.State(), dxcsInstall);
  EXPECT_EQ(not_found.State(), dxcsNotFound);
  EXPECT_EQ(beyond.State(), dxcsNotInstall);

  for (TDxComponentState final_state : {dxcsNotFound, dxcsNotSupported, dxcsMissing}) {
    TDxComponent& component = graph.Add(final_state);
    // The values include other final states: a component cannot move from one final state to
    // another either.
    for (TDxComponentState value : {dxcsInstall, dxcsNotInstall, dxcsMissing, dxcsNotFound}) {
      component.SetState(value);
      EXPECT_EQ(component.State(), final_state);
    }
  }
}

TEST(DxComponentTest, SettingAFinalStateIsNotPassedOn) {
  ComponentGraph graph;
  TDxComponent& sub = graph.Add(dxcsInstall);
  TDxComponent& component = graph.Add(dxcsInstall);
  TDxComponent& parent = graph.Add(dxcsInstall);
  ComponentGraph::Need(sub, component);
  ComponentGraph::Need(component, parent);
  // A selected component may still enter a final state, but neither the sub that needs it nor its
  // own parent follows.
  component.SetState(dxcsMissing);
  EXPECT_EQ(component.State(), dxcsMissing);
  EXPECT_EQ(sub.State(), dxcsInstall);
  EXPECT_EQ(parent.State(), dxcsInstall);
}

TEST(DxComponentTest, CyclesEndTheWalk) {
  ComponentGraph graph;
  TDxComponent& a = graph.Add();
  TDxComponent& b = graph.Add();
  TDxComponent& c = graph.Add();
  ComponentGraph::Need(a, b);
  ComponentGraph::Need(b, a);
  ComponentGraph::Need(b, c);
  // Two loops now run through a: a, b, a and a, b, c, a. A walk that followed links without end
  // would never return from SetState.
  ComponentGraph::Need(c, a);

  b.SetState(dxcsInstall);
  EXPECT_EQ(a.State(), dxcsInstall);
  EXPECT_EQ(c.State(), dxcsInstall);
  a.SetState(dxcsNotInstall);
  EXPECT_EQ(b.State(), dxcsNotInstall);
  EXPECT_EQ(c.State(), dxcsNotInstall);
}

TEST(DxComponentTest, MissingDependentsAreParentsInAFinalState) {
  const struct {
    TDxComponentState parent_state;
    bool missing;
  } cases[] = {{dxcsInstall, false},
               {dxcsNotInstall, false},
               {dxcsNotFound, true},
               {dxcsNotSupported, true},
               {dxcsMissing, true}};
  for (const auto& c : cases) {
    ComponentGraph graph;
    TDxComponent& component = graph.Add();
    // This parent is never missing, so a true answer can come only from the second one, and one
    // such parent is enough.
    ComponentGraph::Need(component, graph.Add(dxcsInstall));
    ComponentGraph::Need(component, graph.Add(c.parent_state));
    EXPECT_EQ(component.IsMissingDependents(), c.missing) << c.parent_state;
    // Only what a component needs counts, not what needs it.
    TDxComponent& parent = graph.Add();
    ComponentGraph::Need(graph.Add(c.parent_state), parent);
    EXPECT_FALSE(parent.IsMissingDependents());
  }
}

TEST(DxComponentTest, CountsExistingPackagesRequiredAndOptionalAlike) {
  TempDir dir;
  WriteFile(dir / "dxBarRS24.dpk", "");
  WriteFile(dir / "dxBarDBNavRS24.dpk", "");
  TDxComponentProfile profile;
  TDxComponent component(profile);
  for (const char* name : {"dxBarRS24.dpk", "dclBarRS24.dpk", "dxBarDBNavRS24.dpk"}) {
    // dclBarRS24.dpk was never written, so two of the three packages exist. The last one exists
    // and is made optional below, yet must still count.
    component.Packages().push_back(std::make_unique<TDxPackage>(dir / name));
  }
  component.Packages().back()->SetRequired(false);
  EXPECT_EQ(component.GetExistsPackageCount(), 2);
}

}  // namespace
}  // namespace quaystone
