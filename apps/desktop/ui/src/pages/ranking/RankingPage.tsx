import { useState } from "react";
import { useTranslation } from "react-i18next";
import { useCloudSession } from "../../client/useCloudSession";
import { useIncomeLevel } from "../../client/useMonthlyIncomeLevel";
import { Card } from "../../components/Card";
import { snapshotEntries } from "../../components/crystal/diamondSnapshots";
import { useDiamondSnapshots } from "../../components/crystal/useDiamondSnapshots";
import { levelName } from "../../components/growthLevels";
import { ModuleSection } from "../../components/ModuleSection";
import { SignInNotice } from "../../components/SignInNotice";
import { InsightCard } from "../../components/workspace/InsightCard";
import { ModuleWorkspace } from "../../components/workspace/ModuleWorkspace";
import { pageDefinitions } from "../../navigation/pageDefinitions";
import { useDomainQuery } from "../../refresh/useDomainQuery";
import { OwnPlacement } from "./OwnPlacement";
import { rankingApi } from "./rankingApi";
import { RankingFilters } from "./RankingFilters";
import { RankingInvitation } from "./RankingInvitation";
import { RankingList } from "./RankingList";
import { RankingPaging } from "./RankingPaging";
import { RankingPodium } from "./RankingPodium";
import { RankingProfile } from "./RankingProfile";
import { germanNumber, representativeProgress } from "./rankingRules";
import { rankingStanding } from "./rankingStanding";
import type { RankingVisibility } from "./rankingTypes";
import { useRankingBoard } from "./useRankingBoard";
import { useRankingProfile } from "./useRankingProfile";
import "./ranking.css";
import { registerRankingTexts } from "./texts/registerRankingTexts";

registerRankingTexts();

const knownVisibility = (value: string | undefined): RankingVisibility =>
  value === "public" || value === "private" ? value : "anonymous";

// The worldwide board of growth levels: figures, podium, a paged and filtered list, the own
// placement and the privacy profile, and a one-time invitation to join. It needs the cloud
// account; signed out the page says so and leads to the sign-in.
export function RankingPage() {
  const { t } = useTranslation("ranking");
  const session = useCloudSession();
  const signedIn = session.authenticated;
  const live = useIncomeLevel();
  const view = useRankingBoard(signedIn);
  const { board } = view;
  const summary = useDomainQuery(["ranking", "growth"], signedIn ? rankingApi.summary : null).data;
  const own = board.data?.own ?? null;
  const profile = useRankingProfile(own, (saved) => board.data && board.set({ ...board.data, own: saved }));
  const [profileOpen, setProfileOpen] = useState(false);
  const standing = rankingStanding(live, board.data?.page ?? null, own, view.offset === 0 && !view.filtered);
  const positionText = standing.percentile === null ? "—" : t("own.top", { percent: germanNumber(standing.percentile) });
  const rankText = standing.rank !== null ? `#${germanNumber(standing.rank)}` : "—";
  const levelText = own ? `${standing.level} · ${levelName(standing.level)}` : "—";
  const figure = (value: number | undefined) => (value === undefined ? "—" : germanNumber(value));
  const pictured = standing.shown.map((entry) => representativeProgress(entry.level, entry.progressBand));
  const snapshots = useDiamondSnapshots(snapshotEntries(own ? [...pictured, representativeProgress(standing.level, standing.progress)] : pictured));
  const visibility = knownVisibility(own?.visibility);

  const insight = (
    <InsightCard
      accent="payouts"
      metrics={[
        { label: t("own.rank"), value: rankText },
        { label: t("own.level"), value: levelText },
        { label: t("own.position"), value: positionText },
        { label: t("summary.rankedAccounts"), value: figure(summary?.rankedAccounts) },
      ]}
      recommendation={own && !own.listed ? t("profile.note") : null}
    />
  );

  return (
    <ModuleWorkspace
      page={pageDefinitions.ranking}
      accent="payouts"
      title={t("title")}
      subtitle={t("subtitle")}
      hero={standing.withPodium ? <RankingPodium top={standing.shown.slice(0, 3)} listed={standing.listed} snapshots={snapshots} /> : undefined}
      insight={insight}
    >
      <ModuleSection title={t("title")} span="full">
        {!session.loading && !signedIn ? (
          <SignInNotice title={t("signedOut.title")} body={t("signedOut.body")} signIn={t("signedOut.signIn")} />
        ) : (
          <>
            <div className="mv-ranking-summary">
              {[
                [t("summary.rankedAccounts"), figure(summary?.rankedAccounts)],
                [t("summary.countries"), figure(summary?.countries)],
                [t("summary.topLevel"), figure(summary?.topLevel)],
                [t("summary.ownRank"), rankText],
              ].map(([label, value]) => (
                <Card key={label} className="mv-ranking-summary__card">
                  <span className="mv-readout__label">{label}</span>
                  <strong>{value}</strong>
                </Card>
              ))}
            </div>
            <RankingFilters view={view} profileOpen={profileOpen} onProfile={() => setProfileOpen((open) => !open)} />
            {profileOpen && (
              <RankingProfile
                name={profile.name}
                country={profile.country}
                visibility={visibility}
                saving={profile.saving}
                error={profile.saveError}
                onName={profile.setName}
                onCountry={profile.setCountry}
                onVisibility={(chosen) => void profile.save(profile.change(chosen))}
                onSave={() => void profile.save(profile.change(visibility))}
              />
            )}
            {board.error && <Card className="mv-ranking-error">{board.error}</Card>}
            {standing.rows.length > 0 ? (
              <RankingList entries={standing.rows} listed={standing.listed} snapshots={snapshots} />
            ) : (
              !standing.withPodium && (
                <p className="mv-ranking-state">{board.loading || board.pending ? t("state.loading") : view.filtered ? t("state.noMatches") : t("state.empty")}</p>
              )
            )}
            <RankingPaging offset={view.offset} listed={standing.listed} busy={board.pending} onOffset={view.setOffset} />
            {own && <OwnPlacement standing={standing} levelText={levelText} positionText={positionText} snapshots={snapshots} />}
          </>
        )}
      </ModuleSection>
      {snapshots.capture}
      {profile.invited && (
        <RankingInvitation
          proposedName={profile.proposedName}
          saving={profile.saving}
          onJoin={(alias) => void profile.decide({ alias, countryCode: profile.countryCode, visibility: "public" })}
          onDecline={() => void profile.decide({ alias: null, countryCode: profile.countryCode, visibility: "private" })}
          onLater={profile.postpone}
        />
      )}
    </ModuleWorkspace>
  );
}
