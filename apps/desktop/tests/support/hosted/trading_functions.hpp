#pragma once
// The hosted side of the cloud trading records: the table trading_market_data (read under the
// row rules: an organisation's members see its candles only) and the database functions
//
//   import_trading_candles   [count]: the candles of p_candles written for the organisation,
//                            a time stamp already there replaced
//   create_trading_analysis  the stored analysis row (with its market request)
//
// both acting on the organisation named by "org_id", which the bearer must be a member of.

namespace mirevast::testing {

class HostedBackend;

void serve_trading_functions(HostedBackend& backend);

}  // namespace mirevast::testing
