// The cloud functions the game calls, as the test's back-end answers them.
// The day count and the limits are fixed so the test can check them; the
// time is the server's own.

Parse.Cloud.define("getGameConfiguration", async () => ({
  day: 41,
  time: { __type: "Date", iso: new Date().toISOString() },
  gift_max: 5,
  ticket_max: 3,
  energy_max: 20,
  ticket_refresh: 3600000,
  energy_refresh: 600000,
}));

// The account's own Google id, so the answer shows the session reached it.
Parse.Cloud.define("getGoogleData", async (request) => {
  if (!request.user) return {};
  return { googleID: "google-" + request.user.get("username") };
});

Parse.Cloud.define("checkUserCurrency", async (request) => {
  if (!request.user) throw new Parse.Error(Parse.Error.INVALID_SESSION_TOKEN, "Log in first.");
  return {
    ticket: 2,
    energy: 17,
    ticketLossAts: [],
    energyLossAts: [{ __type: "Date", iso: "2026-12-29T06:00:00.000Z" }],
    ticketGainedAt: { __type: "Date", iso: "2026-12-29T05:04:03.000Z" },
  };
});
