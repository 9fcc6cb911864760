import { useCallback, useEffect, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { useIncomeLevel } from "../../client/useMonthlyIncomeLevel";
import { api } from "../../client/api";
import { errorMessage } from "../../client/errors";
import { Button } from "../../components/Button";
import { Card } from "../../components/Card";
import { snapshotEntries } from "../../components/crystal/diamondSnapshots";
import { useDiamondSnapshots } from "../../components/crystal/useDiamondSnapshots";
import { levelName } from "../../components/growthLevels";
import { Input } from "../../components/Input";
import { ModuleSection } from "../../components/ModuleSection";
import { InsightCard } from "../../components/workspace/InsightCard";
import { ModuleWorkspace } from "../../components/workspace/ModuleWorkspace";
import { pageDefinitions } from "../../navigation/pageDefinitions";
import { bumpDomains } from "../../refresh/domainStore";
import { useDomainReload } from "../../refresh/useDomainReload";
import { invitationAnswered, rememberInvitationAnswered } from "./optInStorage";
import { pageSize, rankingApi } from "./rankingApi";
import { RankingInvitation, maxNameLength } from "./RankingInvitation";
import { EntryCrystal, RankingList, type ShownEntry } from "./RankingList";
import { RankingPodium } from "./RankingPodium";
import { RankingProfile } from "./RankingProfile";
import { germanNumber, ownPercentile, pageRange, representativeProgress } from "./rankingRules";
import type { ProfileChange, RankingBoard, RankingMe, RankingPeriod, RankingSummary, RankingVisibility } from "./rankingTypes";
import "./ranking.css";
import { registerRankingTexts } from "./texts/registerRankingTexts";

registerRankingTexts();

const searchDelayMs = 250;
const periods: RankingPeriod[] = ["current", "alltime"];
const knownVisibility = (value: string | undefined): RankingVisibility =>
  value === "public" || value === "private" ? value : "anonymous";
const blankToNull = (text: string) => (text.trim() === "" ? null : text.trim());

// The worldwide board of growth levels: figures, podium, a paged and filtered list, the own
// placement and the privacy profile, and a one-time invitation to join.
export function RankingPage() {
  const { t } = useTranslation("ranking");
  const live = useIncomeLevel();
  const [period, setPeriod] = useState<RankingPeriod>("current");
  const [countryText, setCountryText] = useState("");
  const [searchText, setSearchText] = useState("");
  const [search, setSearch] = useState<string | null>(null);
  const [offset, setOffset] = useState(0);
  const [board, setBoard] = useState<RankingBoard | null>(null);
  const [me, setMe] = useState<RankingMe | null>(null);
  const [summary, setSummary] = useState<RankingSummary | null>(null);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const [profileOpen, setProfileOpen] = useState(false);
  const [name, setName] = useState("");
  const [profileCountry, setProfileCountry] = useState("");
  const [saving, setSaving] = useState(false);
  const [saveError, setSaveError] = useState<string | null>(null);
  const [postponed, setPostponed] = useState(false);
  const [answered, setAnswered] = useState(invitationAnswered);
  const [proposedName, setProposedName] = useState("");
  const sequence = useRef(0);
  const country = blankToNull(countryText)?.toUpperCase() ?? null;

  useEffect(() => {
    const wanted = blankToNull(searchText);
    if (wanted === search) return;
    const timer = setTimeout(() => {
      setSearch(wanted);
      setOffset(0);
    }, searchDelayMs);
    return () => clearTimeout(timer);
  }, [searchText, search]);

  useEffect(() => {
    api.getAiIdentity().then(
      (identity) => setProposedName(identity.preferredAddress.trim().slice(0, maxNameLength)),
      () => undefined,
    );
  }, []);

  const showMe = useCallback(
    (loaded: RankingMe) => {
      setMe(loaded);
      setProfileCountry(loaded.countryCode ?? "");
      setName(loaded.alias ?? proposedName);
    },
    [proposedName],
  );

  const loadBoard = useCallback(async () => {
    const mine = ++sequence.current;
    setLoading(true);
    try {
      const [page, own] = await Promise.all([rankingApi.board({ period, country, search, offset }), rankingApi.me(period)]);
      if (mine !== sequence.current) return true;
      setBoard(page);
      showMe(own);
      setError(null);
      return true;
    } catch (failure) {
      if (mine === sequence.current) setError(errorMessage(failure));
      return true;
    } finally {
      if (mine === sequence.current) setLoading(false);
    }
  }, [period, country, search, offset, showMe]);
  useDomainReload(["ranking", "growth"], loadBoard);

  const loadSummary = useCallback(async () => {
    setSummary(await rankingApi.summary().catch(() => null));
    return true;
  }, []);
  useDomainReload(["ranking", "growth"], loadSummary);

  const save = async (change: ProfileChange) => {
    setSaving(true);
    setSaveError(null);
    try {
      showMe(await rankingApi.saveProfile(change));
      bumpDomains("ranking");
      return true;
    } catch (failure) {
      setSaveError(errorMessage(failure));
      return false;
    } finally {
      setSaving(false);
    }
  };
  const profileChange = (visibility: RankingVisibility): ProfileChange => ({
    alias: blankToNull(name),
    countryCode: blankToNull(profileCountry)?.toUpperCase() ?? null,
    visibility,
  });
  const decide = async (change: ProfileChange) => {
    if (!(await save(change))) return;
    rememberInvitationAnswered();
    setAnswered(true);
  };

  const listed = board?.total ?? 0;
  const liveLevel = live?.stage ?? me?.level ?? 1;
  const liveProgress = live?.stageProgress ?? me?.stageProgress ?? 0;
  const ownRank = me?.listed ? me.rank : null;
  const behind = Boolean(live && me?.listed && me.rank !== null && me.level < live.stage);
  const shown: ShownEntry[] = (board?.entries ?? []).map((entry) => {
    const own = ownRank !== null && entry.rank === ownRank;
    return own ? { ...entry, own, level: liveLevel, progressBand: liveProgress } : { ...entry, own };
  });
  const filtered = search !== null || country !== null;
  const withPodium = offset === 0 && !filtered && shown.length > 0;
  const rows = withPodium ? shown.slice(3) : shown;
  const percentile = me?.listed ? ownPercentile(me.rank, me.totalRanked) : null;
  const positionText = percentile === null ? "—" : t("own.top", { percent: germanNumber(percentile) });
  const rankText = ownRank !== null ? `#${germanNumber(ownRank)}` : "—";
  const levelText = me ? `${liveLevel} · ${levelName(liveLevel)}` : "—";
  const figure = (value: number | undefined) => (value === undefined ? "—" : germanNumber(value));
  const invite = me !== null && me.visibility !== "private" && !me.alias && !answered && !postponed;
  const range = pageRange(offset, pageSize, listed);
  const pictured = shown.map((entry) => representativeProgress(entry.level, entry.progressBand));
  const snapshots = useDiamondSnapshots(snapshotEntries(me ? [...pictured, representativeProgress(liveLevel, liveProgress)] : pictured));

  const insight = (
    <InsightCard
      accent="payouts"
      metrics={[
        { label: t("own.rank"), value: rankText },
        { label: t("own.level"), value: levelText },
        { label: t("own.position"), value: positionText },
        { label: t("summary.rankedAccounts"), value: figure(summary?.rankedAccounts) },
      ]}
      recommendation={me && !me.listed ? t("profile.note") : null}
    />
  );

  return (
    <ModuleWorkspace
      page={pageDefinitions.ranking}
      accent="payouts"
      title={t("title")}
      subtitle={t("subtitle")}
      hero={withPodium ? <RankingPodium top={shown.slice(0, 3)} listed={listed} snapshots={snapshots} /> : undefined}
      insight={insight}
    >
      <ModuleSection title={t("title")} span="full">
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
        <div className="mv-ranking-filters">
          <div className="mv-ranking-periods" role="group" aria-label={t("period.label")}>
            {periods.map((option) => (
              <Button
                key={option}
                variant={option === period ? "primary" : "secondary"}
                aria-pressed={option === period}
                onClick={() => {
                  setPeriod(option);
                  setOffset(0);
                }}
              >
                {t(`period.${option}`)}
              </Button>
            ))}
          </div>
          <Input aria-label={t("search")} placeholder={t("search")} value={searchText} onChange={(event) => setSearchText(event.currentTarget.value)} />
          <Input
            className="mv-ranking-country"
            aria-label={t("country")}
            placeholder={t("country")}
            maxLength={2}
            value={countryText}
            onChange={(event) => {
              setCountryText(event.currentTarget.value);
              setOffset(0);
            }}
          />
          <Button aria-expanded={profileOpen} onClick={() => setProfileOpen((open) => !open)}>
            {t("profileButton")}
          </Button>
        </div>
        {profileOpen && (
          <RankingProfile
            name={name}
            country={profileCountry}
            visibility={knownVisibility(me?.visibility)}
            saving={saving}
            error={saveError}
            onName={setName}
            onCountry={setProfileCountry}
            onVisibility={(visibility) => void save(profileChange(visibility))}
            onSave={() => void save(profileChange(knownVisibility(me?.visibility)))}
          />
        )}
        {error && <Card className="mv-ranking-error">{error}</Card>}
        {rows.length > 0 ? (
          <RankingList entries={rows} listed={listed} snapshots={snapshots} />
        ) : (
          !withPodium && <p className="mv-ranking-state">{loading ? t("state.loading") : filtered ? t("state.noMatches") : t("state.empty")}</p>
        )}
        {listed > pageSize && (
          <div className="mv-ranking-paging">
            <Button disabled={loading || offset === 0} onClick={() => setOffset(Math.max(0, offset - pageSize))}>
              {t("paging.back")}
            </Button>
            <span>{t("paging.range", { from: germanNumber(range.from), to: germanNumber(range.to), total: germanNumber(listed) })}</span>
            <Button disabled={loading || offset + pageSize >= listed} onClick={() => setOffset(offset + pageSize)}>
              {t("paging.next")}
            </Button>
          </div>
        )}
        {me && (
          <div className="mv-ranking-own" data-testid="ranking-own">
            <EntryCrystal level={liveLevel} band={liveProgress} size={48} snapshots={snapshots} />
            <div>
              <span className="mv-readout__label">{t("own.rank")}</span>
              <strong>{ownRank !== null ? `#${germanNumber(ownRank)}` : t("own.notListed")}</strong>
              {behind && <span className="mv-ranking-own__behind">{t("own.behind")}</span>}
            </div>
            <div>
              <span className="mv-readout__label">{t("own.level")}</span>
              <strong>{levelText}</strong>
              <span className="mv-ranking-bar" aria-hidden="true">
                <span style={{ width: `${Math.max(2, Math.round(liveProgress * 100))}%` }} />
              </span>
            </div>
            <div>
              <span className="mv-readout__label">{t("own.position")}</span>
              <strong>{positionText}</strong>
            </div>
          </div>
        )}
      </ModuleSection>
      {snapshots.capture}
      {invite && (
        <RankingInvitation
          proposedName={proposedName}
          saving={saving}
          onJoin={(alias) => void decide({ alias, countryCode: blankToNull(profileCountry)?.toUpperCase() ?? null, visibility: "public" })}
          onDecline={() => void decide({ alias: null, countryCode: blankToNull(profileCountry)?.toUpperCase() ?? null, visibility: "private" })}
          onLater={() => setPostponed(true)}
        />
      )}
    </ModuleWorkspace>
  );
}
