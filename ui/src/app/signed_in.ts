// The signed-in person as the workspace sees them: handed over by start-up once a session exists.
export interface SignedIn {
  readonly userId: string;
  readonly email: string;
  // The account's owner and organisation names, when start-up has learned them.
  readonly ownerName?: string;
  readonly orgName?: string;
  // A current access token for the service's /engine/ routes, refreshed when it is near expiry.
  accessToken(): Promise<string>;
}
